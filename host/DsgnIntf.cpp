// The editor base: the selection it edits, value access through type
// information, and the default behaviour of every virtual operation.

#include "host/DsgnIntf.h"

#include "platform/Checked.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dsgn {

using namespace vcl;

const std::vector<std::string>& AttributeNames()
{
    // Entry n names bit n: paDialog is 1 << 2 and stands at index 2. An attribute added to the
    // header needs its name at the matching place here.
    static const std::vector<std::string> names { "paValueList", "paSubProperties", "paDialog", "paMultiSelect",
        "paAutoUpdate", "paSortList", "paReadOnly", "paRevertable" };
    return names;
}

// ---- TFormDesigner -------------------------------------------------------

TFormDesigner::TFormDesigner(TComponent* form)
    : FForm(form)
{
}

void TFormDesigner::Modified()
{
    // Counted before the callback runs, so a callback that asks for ModifiedCount already sees
    // this change.
    ++FModifiedCount;
    if (FOnModified)
        FOnModified();
}

bool TFormDesigner::MayOpenDialog()
{
    if (!FInteractive)
        ++FRefusedDialogCount;
    return FInteractive;
}

// ---- TPropertyEditor -------------------------------------------------------

VCL_CLASS_INFO(TPropertyEditor, TObject)

TPropertyEditor::TPropertyEditor(TFormDesigner* designer, int32_t propCount)
    : FDesigner(designer)
{
    // Must come before the cast, which would turn a negative count into a huge size. The entries
    // made below hold null pointers until SetPropEntry fills them.
    if (propCount < 0)
        throw EListError("A property editor cannot edit " + IntToStr(propCount) + " components");
    FPropList.resize(static_cast<size_t>(propCount));
}

// Takes a copy of the parent's entries, so a later SetPropEntry on the parent does not reach the
// nested editor.
TPropertyEditor::TPropertyEditor(const TPropertyEditor& parent)
    : TObject()
    , FDesigner(parent.FDesigner)
    , FPropList(parent.FPropList)
{
}

TPropertyEditor::~TPropertyEditor() = default;

void TPropertyEditor::Activate()
{
}

bool TPropertyEditor::AllEqual()
{
    // The base does not know how to read the property's kind, so two or more components count as
    // differing until a subclass compares them. GetVisualValue then shows nothing for them.
    return PropCount() <= 1;
}

bool TPropertyEditor::AutoFill()
{
    return true;
}

// A value list editor steps to the entry after the current value, in the
// order the list shows, and from the last back to the first.
void TPropertyEditor::Edit()
{
    const TPropertyAttributes attributes = GetAttributes();
    if ((attributes & paValueList) == 0)
        return;
    std::vector<std::string> values;
    GetValues([&](const std::string& value) { values.push_back(value); });
    if (values.empty())
        return;
    // GetValues may report entries in any order, so they are sorted here to make the step follow
    // the sorted list. Case is ignored, and the stable sort keeps entries that differ only in case
    // in their reported order.
    if ((attributes & paSortList) != 0) {
        std::stable_sort(values.begin(), values.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    }
    const std::string current = GetValue();
    auto it = std::find_if(values.begin(), values.end(), [&](const std::string& v) { return SameText(v, current); });
    // With three values, a current one at index 1 gives 2 and one at index 2 gives 3 % 3 = 0. A
    // current value that is not in the list starts at the first entry.
    const size_t next = it == values.end() ? 0 : static_cast<size_t>(it - values.begin() + 1) % values.size();
    // Goes through the virtual SetValue, so a subclass parses and checks the chosen text as if it
    // had been typed.
    SetValue(values[next]);
}

TPropertyAttributes TPropertyEditor::GetAttributes()
{
    return paMultiSelect | paRevertable;
}

int32_t TPropertyEditor::GetEditLimit()
{
    return 255;
}

std::string TPropertyEditor::GetName()
{
    return GetPropInfo()->Name;
}

void TPropertyEditor::GetProperties(const TGetPropEditProc&)
{
}

std::string TPropertyEditor::GetValue()
{
    return "(unknown)";
}

void TPropertyEditor::GetValues(const TGetStrProc&)
{
}

void TPropertyEditor::Initialize()
{
}

void TPropertyEditor::SetValue(const std::string&)
{
}

void TPropertyEditor::ListMeasureWidth(const std::string&, TCanvas&, int32_t&)
{
}

void TPropertyEditor::ListMeasureHeight(const std::string&, TCanvas&, int32_t&)
{
}

void TPropertyEditor::ListDrawValue(const std::string& value, TCanvas& canvas, const TRect& rect, bool)
{
    canvas.TextRect(rect, CheckedAdd(rect.Left, 1), CheckedAdd(rect.Top, 1), value);
}

void TPropertyEditor::PropDrawValue(TCanvas& canvas, const TRect& rect, bool)
{
    // Draws the visual value rather than GetValue, so the cell stays empty when the components
    // differ.
    canvas.TextRect(rect, CheckedAdd(rect.Left, 1), CheckedAdd(rect.Top, 1), GetVisualValue());
}

void TPropertyEditor::PropDrawName(TCanvas& canvas, const TRect& rect, bool)
{
    canvas.TextRect(rect, CheckedAdd(rect.Left, 1), CheckedAdd(rect.Top, 1), GetName());
}

std::string TPropertyEditor::GetVisualValue()
{
    return AllEqual() ? GetValue() : std::string();
}

// ---- Selection ------------------------------------------------------------

const TInstProp& TPropertyEditor::Entry(int32_t index) const
{
    // The unindexed reads and GetPropInfo ask for index 0, so with an empty selection they end
    // here with EListError.
    if (index < 0 || index >= PropCount())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return FPropList[static_cast<size_t>(index)];
}

TPersistent* TPropertyEditor::GetComponent(int32_t index) const
{
    return Entry(index).Instance;
}

PPropInfo TPropertyEditor::GetPropInfo() const
{
    // The first entry stands for the whole selection: the editor's name and type are taken from
    // it.
    return Entry(0).PropInfo;
}

PTypeInfo TPropertyEditor::GetPropType() const
{
    // The information is null while the host has not filled the first entry; an empty selection
    // throws instead.
    PPropInfo info = GetPropInfo();
    return info ? info->PropType : nullptr;
}

void TPropertyEditor::SetPropEntry(int32_t index, TPersistent* instance, PPropInfo propInfo)
{
    if (index < 0 || index >= PropCount())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    // Only the pointers are stored, so the instance must outlive its use by this editor.
    FPropList[static_cast<size_t>(index)] = { instance, propInfo };
}

void TPropertyEditor::Modified()
{
    if (FDesigner)
        FDesigner->Modified();
}

// ---- Reading ----------------------------------------------------------------

int32_t TPropertyEditor::GetOrdValueAt(int32_t index) const
{
    const TInstProp& entry = Entry(index);
    // Uses the entry's own property information, not the first one's, because the selected
    // components may be of different classes.
    return GetOrdProp(entry.Instance, entry.PropInfo);
}

long double TPropertyEditor::GetFloatValueAt(int32_t index) const
{
    const TInstProp& entry = Entry(index);
    return GetFloatProp(entry.Instance, entry.PropInfo);
}

int64_t TPropertyEditor::GetInt64ValueAt(int32_t index) const
{
    const TInstProp& entry = Entry(index);
    return GetInt64Prop(entry.Instance, entry.PropInfo);
}

std::string TPropertyEditor::GetStrValueAt(int32_t index) const
{
    const TInstProp& entry = Entry(index);
    return GetStrProp(entry.Instance, entry.PropInfo);
}

Variant TPropertyEditor::GetVarValueAt(int32_t index) const
{
    const TInstProp& entry = Entry(index);
    return GetVariantProp(entry.Instance, entry.PropInfo);
}

TObject* TPropertyEditor::GetObjectValueAt(int32_t index) const
{
    const TInstProp& entry = Entry(index);
    return GetObjectProp(entry.Instance, entry.PropInfo);
}

// ---- Writing ----------------------------------------------------------------

namespace {

// Writes each entry whose value `change` alters; the designer hears of it
// once, also when a later write fails after earlier ones went through.
template<typename Read, typename Change, typename Same, typename Write>
void WriteEach(const std::vector<TInstProp>& entries, TFormDesigner* designer, const Read& read, const Change& change,
    const Same& same, const Write& write)
{
    bool changed = false;
    // Does nothing when no write went through or the editor has no designer.
    auto notify = [&] {
        if (changed && designer)
            designer->Modified();
    };
    try {
        for (const TInstProp& entry : entries) {
            const auto current = read(entry);
            const auto next = change(current);
            // An unchanged value skips the property's writer and does not count as a modification.
            if (same(entry, current, next))
                continue;
            write(entry, next);
            // Set only after the write returns. If the second of three writes throws, the first
            // still gets reported and the third is not tried; if the first throws, the designer
            // hears nothing.
            changed = true;
        }
    } catch (...) {
        notify();
        throw;
    }
    // Stands outside the try block, so an exception from the designer's callback cannot reach the
    // handler above and notify a second time.
    notify();
}

template<typename Read, typename Write, typename Value>
void WriteValue(const std::vector<TInstProp>& entries, TFormDesigner* designer, const Read& read, const Write& write,
    const Value& value)
{
    // The current value is ignored: every entry is to get the same one, and == decides whether it
    // has it already.
    WriteEach(
        entries, designer, read, [&](const auto&) { return value; },
        [](const TInstProp&, const auto& a, const auto& b) { return a == b; }, write);
}

// Whether a float property holding `current` would hold it still after
// `value` is written and converted to the property's float type.
bool SameFloat(PTypeInfo type, long double current, long double value)
{
    // An infinity would fail the range tests below and be written again although the property
    // already holds it. NaN equals nothing, so it is written each time.
    if (!std::isfinite(value))
        return current == value;
    // A property without type information is compared unconverted, like the extended type.
    switch (type ? type->Data.FloatType : TFloatType::ftExtended) {
    case TFloatType::ftSingle:
        // A single property set to 0.1 reads back as about 0.100000001, so comparing it with the
        // unconverted 0.1 would report a change on every repeat. The range test comes first
        // because converting a value beyond the float range is undefined.
        return std::fabs(value) <= std::numeric_limits<float>::max() && current == static_cast<float>(value);
    case TFloatType::ftDouble:
        return std::fabs(value) <= std::numeric_limits<double>::max() && current == static_cast<double>(value);
    case TFloatType::ftExtended:
        break;
    }
    return current == value;
}

}

// Each component's new value is worked out from its own current one, so a change to one bit keeps
// the rest. Setting bit 1 turns 1 into 3 in one component and 4 into 6 in another.
void TPropertyEditor::ChangeOrdValues(const std::function<int32_t(int32_t)>& change)
{
    WriteEach(
        FPropList, FDesigner, [](const TInstProp& e) { return GetOrdProp(e.Instance, e.PropInfo); }, change,
        [](const TInstProp&, int32_t a, int32_t b) { return a == b; },
        [](const TInstProp& e, int32_t v) { SetOrdProp(e.Instance, e.PropInfo, v); });
}

void TPropertyEditor::SetOrdValue(int32_t value)
{
    WriteValue(
        FPropList, FDesigner, [](const TInstProp& e) { return GetOrdProp(e.Instance, e.PropInfo); },
        [](const TInstProp& e, int32_t v) { SetOrdProp(e.Instance, e.PropInfo, v); }, value);
}

void TPropertyEditor::SetFloatValue(long double value)
{
    // Plain == would not do here, since the property may hold the value rounded to a narrower
    // type. SameFloat therefore gets the type of each entry's own property.
    WriteEach(
        FPropList, FDesigner, [](const TInstProp& e) { return GetFloatProp(e.Instance, e.PropInfo); },
        [value](long double) { return value; },
        [](const TInstProp& e, long double current, long double next) {
            return SameFloat(e.PropInfo->PropType, current, next);
        },
        [](const TInstProp& e, long double v) { SetFloatProp(e.Instance, e.PropInfo, v); });
}

void TPropertyEditor::SetInt64Value(int64_t value)
{
    WriteValue(
        FPropList, FDesigner, [](const TInstProp& e) { return GetInt64Prop(e.Instance, e.PropInfo); },
        [](const TInstProp& e, int64_t v) { SetInt64Prop(e.Instance, e.PropInfo, v); }, value);
}

void TPropertyEditor::SetStrValue(const std::string& value)
{
    WriteValue(
        FPropList, FDesigner, [](const TInstProp& e) { return GetStrProp(e.Instance, e.PropInfo); },
        [](const TInstProp& e, const std::string& v) { SetStrProp(e.Instance, e.PropInfo, v); }, value);
}

void TPropertyEditor::SetVarValue(const Variant& value)
{
    WriteValue(
        FPropList, FDesigner, [](const TInstProp& e) { return GetVariantProp(e.Instance, e.PropInfo); },
        [](const TInstProp& e, const Variant& v) { SetVariantProp(e.Instance, e.PropInfo, v); }, value);
}

void TPropertyEditor::SetObjectValue(TObject* value)
{
    // Compares pointers, so a different object with the same contents is still written, and null
    // is written only where a reference is set.
    WriteValue(
        FPropList, FDesigner, [](const TInstProp& e) { return GetObjectProp(e.Instance, e.PropInfo); },
        [](const TInstProp& e, TObject* v) { SetObjectProp(e.Instance, e.PropInfo, v); }, value);
}

}
