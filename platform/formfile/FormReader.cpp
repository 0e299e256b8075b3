/*
 * Turns form text into components in one of two ways: a designer's read creates the root and keeps
 * what it does not know, a resource's read fills a root that exists and refuses the unknown.
 * ParseForm gives a tree, and Build walks it, making children and applying properties. References
 * to components wait as fixups until the whole tree stands, and a designer's read then notes every
 * value for later comparison. The outer functions turn positioned errors into parser errors. A
 * single property value takes a shorter path, without a tree.
 */
#include "FormReader.h"

#include "FormKept.h"
#include "platform/StringList.h"
#include "FormSyntax.h"
#include "FormValues.h"
#include "FormWriter.h"

#include "platform/BinaryProperties.h"
#include "platform/Controls.h"
#include "platform/SysUtils.h"

#include <algorithm>

namespace vcl {

using namespace formtext;

namespace {

bool HasProperty(const TObjectNode& node, std::initializer_list<const char*> names)
{
    for (const auto& item : node.Items) {
        if (const auto* property = std::get_if<TPropertyNode>(&item)) {
            for (const char* name : names) {
                // Only the first part of a path is compared, so "Font.Color" answers to Font and
                // not to Color.
                if (SameText(property->Path.front().Name, name))
                    return true;
            }
        }
    }
    return false;
}

// What only a form's own window has.
bool HasFormProperties(const TObjectNode& node)
{
    return HasProperty(node,
        { "ClientWidth", "ClientHeight", "PixelsPerInch", "TextHeight", "BorderStyle", "BorderIcons", "Position",
            "KeyPreview", "FormStyle", "WindowState", "Menu", "Icon" });
}

// What a control placed on a parent has and a non-visual component has not.
bool HasControlProperties(const TObjectNode& node)
{
    return HasProperty(node,
        { "Align", "Anchors", "TabOrder", "TabStop", "Caption", "Visible", "Enabled", "Font", "Color", "ParentFont",
            "ParentColor", "Constraints", "AutoSize" });
}

// A child that shows: a control by its class, an embedded frame, or a
// component of an unknown class placed like a control. A known class is
// judged by the class alone, since its text may list every value.
bool IsVisualChild(const TObjectNode& child)
{
    if (const TClassInfo* known = GetClass(child.ClassName))
        return known->InheritsFrom(TControl::StaticClass());
    return child.Kind == TObjectKind::okInline || HasControlProperties(child);
}

// The class a root of the user's own class is read as: a frame when it is
// placed like a control, a data module when neither it nor any of its
// children shows anything, else a form. Each one's own values, written
// anew, lead to the same choice.
const TClassInfo& StandInRootClass(const TObjectNode& root)
{
    // TabOrder alone does not make a frame: a single window property, or OldCreateOrder, rules it
    // out.
    if (HasProperty(root, { "TabOrder" }) && !HasFormProperties(root) && !HasProperty(root, { "OldCreateOrder" }))
        return TFrame::StaticClass();
    // An empty root is read as a form too. The children are asked only when the root's own
    // properties do not settle it.
    if (root.Items.empty() || HasFormProperties(root) || HasControlProperties(root))
        return TForm::StaticClass();
    for (const auto& item : root.Items) {
        const auto* child = std::get_if<std::unique_ptr<TObjectNode>>(&item);
        // One visible child is enough, and only direct children are looked at.
        if (child && IsVisualChild(**child))
            return TForm::StaticClass();
    }
    return TDataModule::StaticClass();
}

std::string Piece(const std::string& text, size_t begin, size_t end)
{
    return text.substr(begin, end - begin);
}

class TFormBuilder {
public:
    // A designer's read keeps what it does not know; a resource's refuses it.
    TFormBuilder(const std::string& text, bool design, TReadProgress progress = {})
        : FText(text)
        , FDesign(design)
        , FProgress(std::move(progress))
    {
    }

    // form = object END
    std::unique_ptr<TComponent> Read()
    {
        const TFormTree tree = ParseForm(FText);
        const TObjectNode& node = *tree.Root;
        std::unique_ptr<TComponent> root = Create(node, true);
        // Set before Build, which uses the root as the owner of children and to find their fields,
        // as the fixups do to find names.
        FRoot = root.get();
        Build(*root, node, nullptr);
        // A property may name a component that stands further down the text, so references are
        // resolved only when every component exists.
        ResolveFixups();
        if (TFormText* text = TextOf(*root)) {
            text->Trailer = FText.substr(tree.TrailerBegin);
            if (text->HeaderTail.ends_with("\r\n"))
                text->LineEnd = "\r\n";
        }
        // Comes last so that resolved references are among the values; taken earlier, a reference
        // would later differ from its noted value and pass for an edit.
        TakeReadValues(*root);
        return root;
    }

    // A form resource: the root exists and must be of the class the text
    // names; every named component fills the root's field of its name, and
    // every field must be filled.
    void ReadInto(TComponent& root)
    {
        const TFormTree tree = ParseForm(FText);
        const TObjectNode& node = *tree.Root;
        // Checked before Build, so a resource for another class leaves the root untouched.
        if (!SameText(node.ClassName, root.ClassName()))
            Fail(node.ClassPos, "The resource is for class " + node.ClassName + ", not " + root.ClassName());
        FRoot = &root;
        Build(root, node, nullptr);
        ResolveFixups();
        for (const TFieldInfo* field : root.ClassType().Fields()) {
            if (!field->Get(root))
                Fail(tree.EndPos, "Field '" + field->Name + "' of " + root.ClassName() + " is not in the resource");
        }
    }

private:
    static TFormText* TextOf(const TComponent& component)
    {
        return dynamic_cast<TFormText*>(component.FormKeep());
    }

    std::unique_ptr<TComponent> Create(const TObjectNode& node, bool isRoot)
    {
        const TClassInfo* classInfo = GetClass(node.ClassName);
        if (!classInfo && !FDesign)
            Fail(node.ClassPos, "Class " + MessageExcerpt(node.ClassName) + " not found");
        if (!classInfo) {
            classInfo = isRoot                            ? &StandInRootClass(node)
                : node.Kind == TObjectKind::okInline ? &TFrame::StaticClass()
                                                        : &TUnknownComponent::StaticClass();
        }
        // Holds for a designer's read as well: a registered class that cannot be created is an
        // error, not a reason for a placeholder.
        if (!classInfo->CanCreate())
            Fail(node.ClassPos, "Class " + node.ClassName + " cannot be created");
        try {
            return classInfo->NewInstance();
        } catch (const Exception& e) {
            Fail(node.ClassPos, "Cannot create " + classInfo->ClassName() + ": " + e.Message());
        }
    }

    void AssignName(TComponent& component, const TObjectNode& node)
    {
        // A component without a name in the text is left unnamed; this is no error in either kind
        // of read.
        if (node.Name.empty())
            return;
        try {
            component.SetName(node.Name);
        } catch (const Exception& e) {
            Fail(node.NamePos, e.Message());
        }
    }

    // The root's published field of the component's name takes it.
    void AssignField(TComponent& component, const TObjectNode& node)
    {
        if (node.Name.empty())
            return;
        const TFieldInfo* field = FRoot->ClassType().FieldAddress(node.Name);
        if (!field) {
            if (!FDesign)
                Fail(node.NamePos, "Field '" + node.Name + "' does not exist in " + FRoot->ClassName());
            return;
        }
        try {
            field->Set(*FRoot, &component);
        } catch (const Exception&) {
            Fail(node.ClassPos,
                "Field '" + field->Name + "' of " + FRoot->ClassName() + " cannot hold a " + component.ClassName());
        }
    }

    TFormText::TItem Item(TFormText::TItemKind kind, const TSpan& span) const
    {
        // The three pieces lie end to end, so joined they give the line back byte for byte: "
        // Left = 8\n" splits into "  ", "Left = 8" and "\n".
        TFormText::TItem item;
        item.Kind = kind;
        item.Lead = Piece(FText, span.Lead, span.Begin);
        item.Body = Piece(FText, span.Begin, span.End);
        item.Tail = Piece(FText, span.End, span.Tail);
        return item;
    }

    // The component's name, properties and children, as the node gives them.
    void Build(TComponent& component, const TObjectNode& node, TComponent* owner)
    {
        // The root gets its name here. A child already carries the same name, set before it was
        // given its parent.
        AssignName(component, node);
        TFormText* text = nullptr;
        if (FDesign) {
            auto kept = std::make_unique<TFormText>();
            // The plain pointer stays in use after the component takes ownership below.
            text = kept.get();
            // The cast needs both enumerations to list their kinds in the same order; a kind added
            // to one belongs at the same place in the other.
            text->Kind = static_cast<TFormObjectKind>(node.Kind);
            text->ClassName = node.ClassName;
            text->IndexText = node.IndexText;
            text->Name = node.Name;
            text->HeaderLead = Piece(FText, node.Header.Lead, node.Header.Begin);
            text->HeaderBody = Piece(FText, node.Header.Begin, node.Header.End);
            text->HeaderTail = Piece(FText, node.Header.End, node.Header.Tail);
            text->FooterLead = Piece(FText, node.Footer.Lead, node.Footer.Begin);
            text->FooterBody = Piece(FText, node.Footer.Begin, node.Footer.End);
            text->FooterTail = Piece(FText, node.Footer.End, node.Footer.Tail);
            text->Items.reserve(node.Items.size());
            component.SetFormKeep(std::move(kept));
        }
        // Components nested in an embedded frame are the frame's own.
        TComponent* childOwner = node.Kind == TObjectKind::okInline && &component != FRoot ? &component
            : owner                                                                     ? owner
                                                                                        : FRoot;
        // Entries are handled in the order of the text, and each one's item is pushed before work
        // on it starts. ApplyProperty and Keep rely on this: they reach the current line as
        // Items.back().
        for (const auto& entry : node.Items) {
            if (const auto* property = std::get_if<TPropertyNode>(&entry)) {
                // Each property line starts out as known; Keep or ResolveFixups marks it as kept
                // when nothing takes it.
                if (text)
                    text->Items.push_back(Item(TFormText::TItemKind::ikKnown, property->Span));
                ApplyProperty(component, *property, text);
                continue;
            }
            const TObjectNode& childNode = *std::get<std::unique_ptr<TObjectNode>>(entry);
            // Progress is told as the offset of the child's header out of the size of the text,
            // once for each child and before it is created.
            if (FProgress)
                FProgress(childNode.Header.Begin, FText.size());
            // Owned at once, so an error further on frees it.
            TComponent* child = childOwner->InsertComponent(Create(childNode, false));
            if (text) {
                // The item holds only the child's place among the lines; the child's own text goes
                // into its own TFormText.
                TFormText::TItem item;
                item.Kind = TFormText::TItemKind::ikChild;
                item.Child = child;
                text->Items.push_back(std::move(item));
            }
            AssignName(*child, childNode);
            // What a frame owns is the frame's affair, so only components owned by the root look
            // for a field there.
            if (childOwner == FRoot)
                AssignField(*child, childNode);
            // A container that cannot hold the child is a fault of the
            // text, told where the child begins.
            try {
                // The parent is set before the child's own properties are applied, so a value that
                // depends on the parent finds it in place.
                child->SetParentComponent(&component);
            } catch (const EComponentError& error) {
                Fail(childNode.Pos, error.Message());
            }
            // Under the root no owner is passed, and the next level falls back to the root. Inside
            // a frame the frame is passed on, so a button on a panel in the frame belongs to the
            // frame, while a frame nested there owns its own children.
            Build(*child, childNode, childOwner == FRoot ? nullptr : childOwner);
        }
    }

    [[noreturn]] static void NoSuchProperty(const TNamePart& part, const TObject& instance)
    {
        Fail(part.Pos, "Property '" + MessageExcerpt(part.Name) + "' does not exist in " + instance.ClassName());
    }

    // A property nobody publishes: a designer's read keeps its line.
    template<typename Refuse>
    void Keep(TFormText* text, Refuse refuse)
    {
        // Refuse has to throw: it is called when there is no text to keep the line in, and the
        // statement below needs that text.
        if (!text)
            refuse();
        text->Items.back().Kind = TFormText::TItemKind::ikKept;
    }

    void ApplyProperty(TComponent& component, const TPropertyNode& property, TFormText* text)
    {
        const std::vector<TNamePart>& parts = property.Path;
        const TValue& value = property.Value;
        // Noted before anything can fail, since a kept line is later found by this path.
        if (text)
            text->Items.back().Path = property.PathText();
        TObject* target = &component;
        // Walks every part but the last, each of which has to be a property holding an object: for
        // "Font.Color" the target moves from the component to its font, and Color is left to be
        // stored.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            const PPropInfo prop = GetPropInfo(target, parts[i].Name);
            if (!prop)
                return Keep(text, [&] { NoSuchProperty(parts[i], *target); });
            if (!prop->PropType || prop->PropType->Kind != TTypeKind::tkClass)
                return Keep(text, [&] {
                    Fail(parts[i].Pos, "Property '" + prop->Name + "' of " + target->ClassName() + " is not an object");
                });
            TObject* sub = GetObjectProp(target, prop);
            if (!sub)
                return Keep(text, [&] {
                    Fail(parts[i].Pos, "Property '" + prop->Name + "' of " + target->ClassName() + " holds no object");
                });
            target = sub;
        }
        const TNamePart& last = parts.back();
        // Asked before the published properties are looked up, so a binary value needs no
        // published property of its name. It stays untaken when the target does not offer the
        // interface or declines the name.
        if (value.Kind == TValueKind::vkBinary) {
            auto* binary = dynamic_cast<IBinaryProperties*>(target);
            bool taken = false;
            StoreGuarded(value, last.Name, [&] { taken = binary && binary->ReadBinaryProperty(last.Name, value.Token.Bytes); });
            if (!taken)
                Keep(text, [&] {
                    Fail(last.Pos, "Binary data for property '" + last.Name + "' is not taken by " + target->ClassName());
                });
            return;
        }
        // For "Items.Strings" the walk above has already reached the list, so only the last part
        // is left to compare.
        if (auto* strings = dynamic_cast<TStrings*>(target); strings && SameText(last.Name, "Strings")) {
            // A list that is no list of strings is kept as it was.
            std::vector<std::string> lines;
            try {
                lines = StringListValue(last.Name, value);
            } catch (const EParserError&) {
                // In a resource's read the conversion runs a second time just to raise the same
                // error to the caller.
                return Keep(text, [&] { lines = StringListValue(last.Name, value); });
            }
            strings->SetLines(std::move(lines));
            return;
        }
        const PPropInfo prop = GetPropInfo(target, last.Name);
        if (!prop)
            return Keep(text, [&] { NoSuchProperty(last, *target); });
        TStoreContext store;
        store.Fixups = &FFixups;
        store.Root = FRoot;
        store.HoldHandlerNames = FDesign;
        if (text && prop->PropType && prop->PropType->Kind == TTypeKind::tkClass) {
            // Line is the entry's index plus one, which leaves 0 to mean no line: the first entry
            // gets 1 and is found again at index 0. The item is noted by index and not by address,
            // because Items is a vector that may move its elements as it grows.
            FFixupTexts.push_back({ text, text->Items.size() - 1 });
            store.Line = FFixupTexts.size();
        }
        StoreProperty(target, prop, last, value, store);
    }

    TComponent* FindByName(const std::string& name) const
    {
        // The root is compared by itself, since FindComponent searches the components it owns and
        // not the root.
        if (!FRoot->Name().empty() && SameText(FRoot->Name(), name))
            return FRoot;
        // "Frame1.Button1" looks for Frame1 in the root and for Button1 in the frame. Only one dot
        // is allowed; a name with two finds nothing.
        const size_t dot = name.find('.');
        if (dot == std::string::npos)
            return FRoot->FindComponent(name);
        // A component of an embedded frame, by the frame's name.
        TComponent* frame = FRoot->FindComponent(name.substr(0, dot));
        return frame && name.find('.', dot + 1) == std::string::npos ? frame->FindComponent(name.substr(dot + 1))
                                                                      : nullptr;
    }

    void ResolveFixups()
    {
        for (const TFixup& fixup : FFixups) {
            TComponent* component = FindByName(fixup.Name);
            const size_t at = fixup.Line;
            // A resource's read notes no lines, so its index is 0 and a missing component goes on
            // to the error below.
            if (!component && at > 0) {
                // Another form's component, or the ancestor's of an
                // inherited one: the line is kept as it was.
                const auto& [text, index] = FFixupTexts[at - 1];
                text->Items[index].Kind = TFormText::TItemKind::ikKept;
                continue;
            }
            if (!component)
                Fail(fixup.Pos,
                    "Component '" + MessageExcerpt(fixup.Name) + "' not found for property '" + fixup.Prop->Name + "'");
            const TClassInfo* wanted = GetTypeData(fixup.Prop->PropType)->ClassType;
            // Applies to a designer's read too: a name that is not found keeps its line, but one
            // that leads to a component of the wrong class is an error.
            if (wanted && !component->InheritsFrom(*wanted))
                Fail(fixup.Pos,
                    "Component '" + fixup.Name + "' is a " + component->ClassName() + ", not a " + wanted->ClassName()
                        + ", for property '" + fixup.Prop->Name + "'");
            try {
                SetObjectProp(fixup.Instance, fixup.Prop, component);
            } catch (const Exception& e) {
                Fail(fixup.Pos, "Invalid value for property '" + fixup.Prop->Name + "': " + e.Message());
            }
        }
    }

    // The values as the writer gives them now, so that a later write can
    // tell what was edited since.
    void TakeReadValues(TComponent& component)
    {
        TFormText* text = TextOf(component);
        if (!text)
            return;
        // The paths are stored in upper case, so a lookup has to use upper case as well. For a
        // path given twice the first value stays.
        for (const TStoredValue& value : StoredValues(component, *FRoot))
            text->ReadValues.emplace(UpperCase(value.Path), value.Text);
        // Children are reached through the items, so the walk follows the nesting of the text and
        // not ownership. Kept lines need no value, and a known line that ValueAt finds nothing for
        // leaves its ReadValue empty.
        for (TFormText::TItem& item : text->Items) {
            if (item.Kind == TFormText::TItemKind::ikKnown) {
                if (const std::optional<TStoredValue> value = ValueAt(component, item.Path, *FRoot))
                    item.ReadValue = value->Text;
            } else if (item.Kind == TFormText::TItemKind::ikChild)
                TakeReadValues(*item.Child);
        }
    }

    // A reference, not a copy: the text must outlive the builder. What the components keep are
    // copied pieces, so they do not need it afterwards.
    const std::string& FText;
    const bool FDesign;
    TReadProgress FProgress;
    TComponent* FRoot = nullptr;
    // Filled through TStoreContext while properties are stored, and worked off by ResolveFixups
    // once Build is done.
    std::vector<TFixup> FFixups;
    // The line of each fixup of a designer's read, by its Line less one.
    std::vector<std::pair<TFormText*, size_t>> FFixupTexts;
};

template<typename Read>
auto WithPositions(Read read)
{
    try {
        return read();
    } catch (const ETextError& e) {
        throw EParserError(
            "Line " + std::to_string(e.Pos().Line) + ", column " + std::to_string(e.Pos().Column) + ": " + e.Message());
    }
}

}

std::unique_ptr<TComponent> ReadComponentText(const std::string& text)
{
    // The empty progress function is tested before each call, so nothing is reported.
    return ReadComponentText(text, {});
}

std::unique_ptr<TComponent> ReadComponentText(const std::string& text, const TReadProgress& progress)
{
    return WithPositions([&] {
        TFormBuilder builder(text, true, progress);
        return builder.Read();
    });
}

void ReadComponentResource(TComponent& root, const std::string& text)
{
    WithPositions([&] {
        // The root belongs to the caller and is filled in place, so after an error it still has
        // what was read up to that point.
        TFormBuilder builder(text, false);
        builder.ReadInto(root);
    });
}

// one = value END
void ReadPropertyValue(TObject& instance, PPropInfo prop, const std::string& text)
{
    try {
        TLexer lexer(text, "end of text");
        // Loads the first token, which ParseValue starts from.
        lexer.Next();
        const TValue value = ParseValue(lexer);
        // The text has to be one value and nothing more: "8 9" is refused at the 9.
        if (lexer.Current().Kind != TTokenKind::tEnd)
            Fail(lexer.Current().Pos, "expected end of text but found " + lexer.Current().Describe());
        // The property's name with the value's position stands in for a path. The default context
        // carries no fixup list and no root, unlike the one ApplyProperty fills in.
        StoreProperty(&instance, prop, { prop->Name, value.Pos }, value, TStoreContext {});
    } catch (const ETextError& e) {
        throw EParserError(e.Message());
    }
}

}
