/*
 * Answers what text a row shows on a newly made component, and uses that to mark changed rows,
 * reset them and describe them. A question goes from a row to the class of its selected
 * components, then through Lookup to the cached text, and on a miss to FreshOf, which keeps one
 * component and one model per class. Both caches hold failures as well as results until Clear. An
 * exception while a default is read counts as no default, whereas Reset lets its exceptions out to
 * the caller.
 */
#include "inspector/gui/DefaultValues.h"

#include "inspector/core/CommandError.h"
#include "inspector/gui/GridModel.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/Translate.h"

#include <vector>

namespace inspector::gui {

using namespace vcl;

namespace {

// The editor of the row's top-level ancestor. Its components are the
// selected ones; a nested row's editor may act on objects the components
// hold (a font's Size row on the fonts), whose class has no such path.
dsgn::TPropertyEditor& TopEditor(TInspectorRow& row)
{
    TInspectorRow* top = &row;
    while (top->Parent())
        top = top->Parent();
    return top->Editor();
}

const TClassInfo* ClassAt(TInspectorRow& row, int32_t index)
{
    TPersistent* instance = TopEditor(row).GetComponent(index);
    // A null class means there is no component to compare with; the callers then report no default
    // or skip that index.
    return instance ? &instance->ClassType() : nullptr;
}

}

TDefaultValues::TDefaultValues() = default;

TDefaultValues::~TDefaultValues()
{
    Clear();
}

void TDefaultValues::Clear()
{
    // A reference that Lookup returned dies here, so none may be held across this call.
    FTexts.clear();
    // Each model goes before the component it reads.
    for (auto& [classInfo, fresh] : FFresh) {
        // A class that could not be made has a null entry, with no model to free.
        if (fresh)
            fresh->Model.reset();
    }
    FFresh.clear();
}

TDefaultValues::TFresh* TDefaultValues::FreshOf(const TClassInfo& classInfo)
{
    // Null entries are found here as well, so a class that failed once is not tried again before
    // Clear.
    const auto found = FFresh.find(&classInfo);
    if (found != FFresh.end())
        return found->second.get();
    std::unique_ptr<TFresh> fresh;
    if (classInfo.CanCreate()) {
        try {
            fresh = std::make_unique<TFresh>();
            fresh->Instance = classInfo.NewInstance();
            fresh->Model = std::make_unique<TInspectorModel>(*fresh->Instance);
            // The fresh component is the whole selection, so the rows read its values alone.
            fresh->Model->Select({ fresh->Instance.get() });
        } catch (const std::exception&) {
            // Drops a half-made pair, such as an instance whose model threw; the null is then
            // stored as the answer for the class.
            fresh.reset();
        }
    }
    return (FFresh[&classInfo] = std::move(fresh)).get();
}

std::optional<std::string> TDefaultValues::DefaultOf(const TClassInfo& classInfo, const std::string& path)
{
    return Lookup(classInfo, path);
}

const std::optional<std::string>& TDefaultValues::Lookup(const TClassInfo& classInfo, const std::string& path)
{
    auto& texts = FTexts[&classInfo];
    const auto found = texts.find(path);
    if (found != texts.end())
        return found->second;
    std::optional<std::string> text;
    if (TFresh* fresh = FreshOf(classInfo)) {
        try {
            if (TInspectorRow* row = fresh->Model->FindRow(path))
                text = row->Editor().GetValue();
        } catch (const std::exception&) {
            text.reset();
        }
    }
    // An empty answer is stored too, so a missing row is searched for once per class. Map nodes
    // stay in place on insertion, so the returned reference survives the adding of other paths.
    return texts[path] = text;
}

std::optional<std::string> TDefaultValues::DefaultOf(TInspectorRow& row)
{
    try {
        const TClassInfo* classInfo = ClassAt(row, 0);
        return classInfo ? DefaultOf(*classInfo, row.Path()) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool TDefaultValues::IsChanged(TInspectorRow& row, const std::string& path)
{
    try {
        dsgn::TPropertyEditor& editor = row.Editor();
        if (!editor.AllEqual())
            return true;
        // From here on the components share one value, so a single text is compared with the
        // default of each class.
        const std::string value = editor.GetValue();
        const TClassInfo* last = nullptr;
        const int32_t count = TopEditor(row).PropCount();
        for (int32_t i = 0; i < count; ++i) {
            const TClassInfo* classInfo = ClassAt(row, i);
            // Remembers just the previous class, which skips runs: for classes A, A, B, A the
            // lookups are A, B and A. The repeat is a cache hit and cannot alter the result.
            if (!classInfo || classInfo == last)
                continue;
            last = classInfo;
            const std::optional<std::string>& text = Lookup(*classInfo, path);
            // A class without a default never marks the row: with the value 8, a default of 8 or
            // none goes on to the next class, and a default of 10 returns true.
            if (text && *text != value)
                return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

bool TDefaultValues::CanReset(TInspectorRow& row)
{
    try {
        // The read-only test comes first, so such a row causes no fresh component to be made.
        return !(row.Editor().GetAttributes() & dsgn::paReadOnly) && DefaultOf(row).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

void TDefaultValues::Reset(TFormDocument& document, TInspectorRow& row)
{
    dsgn::TPropertyEditor& editor = TopEditor(row);
    const std::string path = row.Path();
    std::vector<TPersistent*> components;
    bool oneClass = true;
    for (int32_t i = 0; i < editor.PropCount(); ++i) {
        components.push_back(editor.GetComponent(i));
        // Classes are compared by the address of their class info, each with the first; one that
        // differs is enough for the path with separate assignments.
        oneClass = oneClass && &components.back()->ClassType() == &components.front()->ClassType();
    }
    if (components.empty())
        return;
    if (oneClass) {
        const std::optional<std::string> text = DefaultOf(row);
        if (!text)
            throw ECommandError("the row " + path + " has no default");
        document.SetValue(row, *text);
        return;
    }
    // Classes of their own have defaults of their own: each component is
    // written through a row of its own, all in one step.
    std::vector<TFormDocument::TAssignment> assignments;
    for (TPersistent* component : components) {
        // A component whose class has no default at this path is left as it is, without the error
        // the single-class case raises.
        if (const std::optional<std::string> text = DefaultOf(component->ClassType(), path))
            assignments.push_back({ component, path, *text });
    }
    document.SetValues(assignments);
}

std::string DescribeRow(TInspectorRow& row, TDefaultValues& defaults)
{
    // The label reaches translate as a variable, so callers wrap the literal in QT_TRANSLATE_NOOP
    // for the translation tools to find it.
    const auto line = [](const char* label, const std::string& value) {
        return FromQt(translate("DefaultValues", label).arg(ToQt(value)));
    };
    const std::string none = FromQt(translate("DefaultValues", "(none)"));
    std::string text;
    try {
        const PTypeInfo type = row.Editor().GetPropType();
        text = line(QT_TRANSLATE_NOOP("DefaultValues", "Type: %1"), type ? type->Name : none);
    } catch (const std::exception&) {
        // A type that cannot be read costs its own line alone; the editor and the default still
        // follow.
        text = line(QT_TRANSLATE_NOOP("DefaultValues", "Type: %1"), FromQt(translate("DefaultValues", "(unknown)")));
    }
    std::string editor = TInspectorModel::GetEditorClassName(row);
    if (const std::string package = TInspectorModel::GetEditorPackageName(row); !package.empty())
        editor += " (" + package + ")";
    text += "\n" + line(QT_TRANSLATE_NOOP("DefaultValues", "Editor: %1"), editor);
    const std::optional<std::string> value = defaults.DefaultOf(row);
    text += "\n" + line(QT_TRANSLATE_NOOP("DefaultValues", "Default: %1"), value ? *value : none);
    return text;
}

}
