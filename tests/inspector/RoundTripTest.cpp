// A form the program writes reads back every published value exactly: every
// property of the demo form's components, the fonts' included, set to the
// edges of its type, survives writing and reading again.

#include "inspector/core/DemoForm.h"
#include "platform/formfile/FormFile.h"
#include "platform/Graphics.h"
#include "platform/Variants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// A published value reached from the form: its component's name and the
// property's path below it ("Font.Height").
struct TSlot {
    std::string Component;
    std::string Path;
};

// The object a path leads to from the component, and the property there.
std::pair<TObject*, PPropInfo> Resolve(TComponent& form, const TSlot& slot)
{
    TObject* instance = slot.Component == form.Name() ? &form : form.FindComponent(slot.Component);
    std::string rest = slot.Path;
    for (size_t dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
        instance = GetObjectProp(instance, GetPropInfo(instance, rest.substr(0, dot)));
        rest = rest.substr(dot + 1);
    }
    return { instance, GetPropInfo(instance, rest) };
}

void CollectSlots(TObject& instance, const std::string& component, const std::string& prefix, std::vector<TSlot>& out)
{
    for (const PPropInfo prop : GetPropList(&instance)) {
        if (prop->PropType->Kind != TTypeKind::tkClass) {
            if (prop->IsWritable())
                out.push_back({ component, prefix + prop->Name });
            continue;
        }
        TObject* value = GetObjectProp(&instance, prop);
        if (value && !dynamic_cast<TComponent*>(value))
            CollectSlots(*value, component, prefix + prop->Name + ".", out);
    }
}

std::vector<TSlot> EveryPublishedValue(TComponent& form)
{
    std::vector<TSlot> slots;
    CollectSlots(form, form.Name(), "", slots);
    for (int32_t i = 0; i < form.ComponentCount(); ++i)
        CollectSlots(*form.Components(i), form.Components(i)->Name(), "", slots);
    return slots;
}

using TSetter = std::function<void(TObject*, PPropInfo)>;

// The values at the edges of the property's type, and a few inside that a
// conversion tends to get wrong.
std::vector<TSetter> EdgeValues(PPropInfo prop)
{
    const TTypeData& data = *GetTypeData(prop->PropType);
    std::vector<TSetter> values;
    auto ord = [&](int64_t v) {
        values.push_back([v](TObject* o, PPropInfo p) { SetOrdProp(o, p, static_cast<int32_t>(v)); });
    };
    switch (prop->PropType->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkEnumeration: {
        const TOrdinalBounds bounds = OrdinalBounds(data);
        for (const int64_t v : { bounds.Min, bounds.Max, int64_t { 0 }, int64_t { -1 }, int64_t { 1 } })
            if (v >= bounds.Min && v <= bounds.Max)
                ord(v);
        break;
    }
    case TTypeKind::tkSet:
        ord(0);
        ord(static_cast<int64_t>((uint64_t { 1 } << (OrdinalBounds(*GetTypeData(data.CompType)).Max + 1)) - 1));
        break;
    case TTypeKind::tkInt64:
        for (const int64_t v : { data.MinInt64Value, data.MaxInt64Value, int64_t { 0 } })
            values.push_back([v](TObject* o, PPropInfo p) { SetInt64Prop(o, p, v); });
        break;
    case TTypeKind::tkFloat: {
        auto add = [&](long double v) { values.push_back([v](TObject* o, PPropInfo p) { SetFloatProp(o, p, v); }); };
        add(-0.0L);
        add(0.1L);
        add(-1.0L / 3);
        switch (data.FloatType) {
        case TFloatType::ftSingle:
            add(std::numeric_limits<float>::max());
            add(std::numeric_limits<float>::denorm_min());
            break;
        case TFloatType::ftDouble:
            add(std::numeric_limits<double>::lowest());
            add(std::numeric_limits<double>::denorm_min());
            break;
        case TFloatType::ftExtended:
            add(std::numeric_limits<long double>::max());
            add(std::numeric_limits<long double>::denorm_min());
            break;
        }
        break;
    }
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
        for (const char* v :
            { "", "It's", "line\r\nbreak\ttab", "Gr\xC3\xBCn \xE2\x82\xAC \xE4\xB8\xAD \xF0\x9F\x98\x80" })
            values.push_back([v](TObject* o, PPropInfo p) { SetStrProp(o, p, v); });
        break;
    case TTypeKind::tkVariant:
        for (const Variant& v : { Variant(), Variant::Null(), Variant(std::numeric_limits<int32_t>::min()),
                 Variant(std::numeric_limits<int64_t>::max()), Variant(-0.0), Variant(1e300), Variant(true),
                 Variant(std::string("\xE2\x82\xAC 'x'")) })
            values.push_back([v](TObject* o, PPropInfo p) { SetVariantProp(o, p, v); });
        break;
    default:
        break;
    }
    return values;
}

// The text the property's value has in a form, with the sign of a zero, which
// the text of -0.0 alone need not show.
std::string ValueText(TComponent& form, const TSlot& slot)
{
    const auto [instance, prop] = Resolve(form, slot);
    std::string text = PropertyValueText(*instance, prop);
    if (prop->PropType->Kind == TTypeKind::tkFloat && std::signbit(GetFloatProp(instance, prop)))
        text += " (negative)";
    if (prop->PropType->Kind == TTypeKind::tkVariant) {
        const Variant value = GetVariantProp(instance, prop);
        if (value.VarType() == TVarType::varDouble && std::signbit(value.AsExtended()))
            text += " (negative)";
    }
    return text;
}

TEST(FormRoundTrip, EveryPublishedValueOfTheDemoFormAtTheEdgesOfItsTypeReadsBackExactly)
{
    const std::vector<TSlot> slots = EveryPublishedValue(*inspector::CreateDemoForm());
    ASSERT_GT(slots.size(), 100u);
    for (const TSlot& slot : slots) {
        size_t checked = 0;
        const size_t count = EdgeValues(Resolve(*inspector::CreateDemoForm(), slot).second).size();
        for (size_t i = 0; i < count; ++i) {
            // Each value on a fresh demo form, so that no case depends on another.
            const auto form = inspector::CreateDemoForm();
            const auto [instance, prop] = Resolve(*form, slot);
            try {
                EdgeValues(prop)[i](instance, prop);
            } catch (const Exception&) {
                continue; // a value the property itself refuses (a ShortString's length)
            }
            const std::string written = WriteComponentText(*form);
            const auto again = ReadComponentText(written);
            EXPECT_EQ(ValueText(*again, slot), ValueText(*form, slot)) << slot.Component << "." << slot.Path;
            EXPECT_EQ(WriteComponentText(*again), written) << slot.Component << "." << slot.Path;
            ++checked;
        }
        // A type with edge values has some the property takes.
        EXPECT_TRUE(count == 0 || checked > 0) << slot.Component << "." << slot.Path;
    }
}

// A font's size is its height rounded to whole points; the height is what
// the form keeps.
TEST(FormRoundTrip, FontHeightsSurviveWritingAndReading)
{
    const auto form = inspector::CreateDemoForm();
    TFont* font = static_cast<TFont*>(GetObjectProp(form.get(), GetPropInfo(form.get(), "Font")));
    for (int32_t height = -100; height <= 100; ++height) {
        font->SetHeight(height);
        const auto again = ReadComponentText(WriteComponentText(*form));
        const auto* read = static_cast<const TFont*>(GetObjectProp(again.get(), GetPropInfo(again.get(), "Font")));
        EXPECT_EQ(read->GetHeight(), height);
    }
}

}
