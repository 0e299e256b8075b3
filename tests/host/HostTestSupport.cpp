/*
 * Builds the run-time descriptions of the test components and takes tests from a property name to
 * a working editor. Each StaticClass here fills a builder once and hands out the same info
 * afterwards. MakeEditor looks a name up in those infos, lets the registry choose the editor
 * class, fills one entry for each component and initialises the result. The last three helpers
 * gather what an editor passes to a callback, or the names of editors, into vectors that a test
 * can compare.
 */
#include "HostTestSupport.h"

#include <stdexcept>

namespace hosttest {

using namespace vcl;

VCL_CLASS_INFO(TTestFont, TFont)

const TClassInfo& TTestComponent::StaticClass()
{
    using T = TTestComponent;
    // The first call builds the info and later calls return that same object, so its address can
    // stand for the class. The Font setter hands over the owned font itself and leaves FFont
    // pointing to it, while Limited goes through its two methods so that writes can be counted and
    // refused.
    static const auto info
        = TClassBuilder<T>("TTestComponent", &TComponent::StaticClass())
              .Field("IntProp", TypeInfo_Integer(), &T::FIntProp)
              .Field("ByteProp", TypeInfo_Byte(), &T::FByteProp)
              .Field("CardinalProp", TypeInfo_Cardinal(), &T::FCardinalProp)
              .Field("ShortintProp", TypeInfo_Shortint(), &T::FShortintProp)
              .Field("Int64Prop", TypeInfo_Int64(), &T::FInt64Prop)
              .Field("SingleProp", TypeInfo_Single(), &T::FSingleProp)
              .Field("DoubleProp", TypeInfo_Double(), &T::FDoubleProp)
              .Field("ExtendedProp", TypeInfo_Extended(), &T::FExtendedProp)
              .Field("CharProp", TypeInfo_Char(), &T::FCharProp)
              .Field("WideCharProp", TypeInfo_WideChar(), &T::FWideCharProp)
              .Field("StringProp", TypeInfo_String(), &T::FStringProp)
              .Field("WideStringProp", TypeInfo_WideString(), &T::FWideStringProp)
              .Field("VariantProp", TypeInfo_Variant(), &T::FVariantProp)
              .Field("BoolProp", TypeInfo_Boolean(), &T::FBoolProp)
              .Field("ByteBoolProp", TypeInfo_ByteBool(), &T::FByteBoolProp)
              .Field("LongBoolProp", TypeInfo_LongBool(), &T::FLongBoolProp)
              .Field("Color", TypeInfo_TColor(), &T::FColor)
              .Field("Created", TypeInfo_TDateTime(), &T::FCreated)
              .Field("Date", TypeInfo_TDateTime(), &T::FDate)
              .Field("Time", TypeInfo_TDateTime(), &T::FTime)
              .Field("Align", TypeInfo_TAlign(), &T::FAlign)
              .Field("Styles", TypeInfo_TFontStyles(), &T::FStyles)
              .ReadOnlyField("ReadOnlyProp", TypeInfo_Integer(), &T::FReadOnlyProp)
              .Property<TObject*>(
                  "Font", TFont::StaticClass().ClassTypeInfo(), [](const T& o) -> TObject* { return o.FFont.get(); },
                  [](T& o, TObject* font) { AssignFontFrom(*o.FFont, font); })
              .Field("SubFont", TTestFont::StaticClass().ClassTypeInfo(), &T::FSubFont)
              .Accessors("Limited", TypeInfo_Integer(), &T::GetLimited, &T::SetLimited)
              .Build();
    return *info;
}

void TTestComponent::SetLimited(int32_t value)
{
    // Counted before the check, so a refused write counts too: with FLimit at 1000, writing 1001
    // adds one to FLimitedWrites and leaves FLimited as it was.
    ++FLimitedWrites;
    if (value > FLimit)
        throw ERangeError("Limited refuses " + IntToStr(value));
    FLimited = value;
}

const TClassInfo& TDerivedComponent::StaticClass()
{
    using T = TDerivedComponent;
    // Naming TTestComponent's info as the parent lets a lookup of IntProp succeed on this class
    // and places it one step below TTestComponent for the registry.
    static const auto info = TClassBuilder<T>("TDerivedComponent", &TTestComponent::StaticClass())
                                 .Field("Extra", TypeInfo_Integer(), &T::FExtra)
                                 .Build();
    return *info;
}

const TClassInfo& TOtherComponent::StaticClass()
{
    using T = TOtherComponent;
    // StringProp comes before IntProp here but after it in TTestComponent, so the order of a
    // common list shows which component it follows. Color is a plain Integer, so it does not match
    // TTestComponent's TColor.
    static const auto info = TClassBuilder<T>("TOtherComponent", &TComponent::StaticClass())
                                 .Field("StringProp", TypeInfo_String(), &T::FStringProp)
                                 .Field("Color", TypeInfo_Integer(), &T::FColor)
                                 .Field("IntProp", TypeInfo_Integer(), &T::FIntProp)
                                 .Build();
    return *info;
}

std::unique_ptr<dsgn::TPropertyEditor> MakeEditor(
    dsgn::TFormDesigner& designer, const std::vector<TPersistent*>& selection, const std::string& name)
{
    // The selection must hold at least one component, as front is taken unchecked.
    PPropInfo first = GetPropInfo(selection.front(), name);
    if (!first)
        throw std::invalid_argument("no property " + name);
    // The first component alone decides the editor class; the others only add to the number of
    // entries.
    auto editor = dsgn::GetEditorClass(first, selection.front()->ClassType())
                      .Create(&designer, static_cast<int32_t>(selection.size()));
    for (size_t i = 0; i < selection.size(); ++i) {
        // Looked up again for each component, because a selection may mix classes that each have
        // an info of their own for the same name.
        PPropInfo info = GetPropInfo(selection[i], name);
        if (!info)
            throw std::invalid_argument("no property " + name);
        editor->SetPropEntry(static_cast<int32_t>(i), selection[i], info);
    }
    // Comes last, once every entry the editor was created for has been set.
    editor->Initialize();
    return editor;
}

std::vector<std::unique_ptr<dsgn::TPropertyEditor>> SubProperties(dsgn::TPropertyEditor& editor)
{
    std::vector<std::unique_ptr<dsgn::TPropertyEditor>> result;
    // The callback is given ownership of each editor, so it has to be moved on into the result or
    // it would be gone when the callback returns.
    editor.GetProperties([&](std::unique_ptr<dsgn::TPropertyEditor> sub) { result.push_back(std::move(sub)); });
    return result;
}

std::vector<std::string> Names(const std::vector<std::unique_ptr<dsgn::TPropertyEditor>>& editors)
{
    std::vector<std::string> result;
    for (const auto& editor : editors)
        result.push_back(editor->GetName());
    return result;
}

std::vector<std::string> ValueList(dsgn::TPropertyEditor& editor)
{
    std::vector<std::string> result;
    editor.GetValues([&](const std::string& value) { result.push_back(value); });
    return result;
}

}
