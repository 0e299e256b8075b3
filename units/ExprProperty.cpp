#include "units/ExprProperty.h"

#include "common/Messages.h"
#include "common/UnitCounter.h"
#include "platform/SysUtils.h"
#include "platform/TypInfo.h"

#include <cstdint>

namespace ExprProperty {

namespace {
int32_t InitCount = 0;

// Evaluates the text over the first selected component and hands the
// finished evaluation to `step`; both streams are freed on every path.
template<typename Step>
void Evaluate(dsgn::TPropertyEditor& editor, const std::string& text, Step step)
{
    vcl::TStringStream source(text);
    TParseStream parser(editor.GetComponent(0), source);
    if (!parser.Parse())
        throw vcl::Exception(Vantor52::LoadMessage(Vantor52::TMessageId::SSyntaxError));
    step(parser);
}

}

// The unit has nothing to build; it only keeps its count.
void Initialization()
{
    Vantor52::StartUnit(InitCount);
}

void Finalization()
{
    Vantor52::StopUnit(InitCount);
}

void RaiseRangeError(int64_t value, int64_t min, int64_t max)
{
    throw vcl::Exception(
        vcl::Format(Vantor52::LoadMessage(Vantor52::TMessageId::SResultOutOfRange), { value, min, max }));
}

// ---- TIntegerExpressionProperty ----------------------------------------

VCL_CLASS_INFO(TIntegerExpressionProperty, dsgn::TIntegerProperty)

void TIntegerExpressionProperty::SetValue(const std::string& value)
{
    Evaluate(*this, value, [this](TParseStream& parser) {
        const int64_t result = parser.Int64Value();
        const auto [min, max] = vcl::OrdinalBounds(*vcl::GetTypeData(GetPropType()));
        if (result < min || result > max)
            RaiseRangeError(result, min, max);
        // The low 32 bits: an unsigned value above 2^31 - 1 as its pattern.
        SetOrdValue(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(result))));
    });
}

// ---- TInt64ExpressionProperty --------------------------------------------

VCL_CLASS_INFO(TInt64ExpressionProperty, dsgn::TIntegerProperty)

// The inherited integer editor reads 32-bit ordinals; an Int64 property is
// read whole.
bool TInt64ExpressionProperty::AllEqual()
{
    return AllValuesEqual([this](int32_t index) { return GetInt64ValueAt(index); });
}

std::string TInt64ExpressionProperty::GetValue()
{
    return vcl::IntToStr(GetInt64Value());
}

void TInt64ExpressionProperty::SetValue(const std::string& value)
{
    Evaluate(*this, value, [this](TParseStream& parser) {
        const int64_t result = parser.Int64Value();
        const vcl::TTypeData& data = *vcl::GetTypeData(GetPropType());
        if (result < data.MinInt64Value || result > data.MaxInt64Value)
            RaiseRangeError(result, data.MinInt64Value, data.MaxInt64Value);
        SetInt64Value(result);
    });
}

// ---- TFloatExpressionProperty --------------------------------------------

VCL_CLASS_INFO(TFloatExpressionProperty, dsgn::TFloatProperty)

// The value is finite: the evaluation lets no NaN or infinity through.
void TFloatExpressionProperty::SetValue(const std::string& value)
{
    Evaluate(*this, value, [this](TParseStream& parser) { SetFloatValue(parser.Value()); });
}

// ---- Registration ----------------------------------------------------------

void Register()
{
    const vcl::TClassInfo* const anyClass = &vcl::TPersistent::StaticClass();
    const auto integerEditor = dsgn::EditorClass<TIntegerExpressionProperty>();
    for (vcl::PTypeInfo type : { vcl::TypeInfo_Integer(), vcl::TypeInfo_Byte(), vcl::TypeInfo_Word(),
             vcl::TypeInfo_Cardinal(), vcl::TypeInfo_Smallint(), vcl::TypeInfo_Shortint() })
        dsgn::RegisterPropertyEditor(type, anyClass, "", integerEditor);
    dsgn::RegisterPropertyEditor(vcl::TypeInfo_Int64(), anyClass, "", dsgn::EditorClass<TInt64ExpressionProperty>());
    const auto floatEditor = dsgn::EditorClass<TFloatExpressionProperty>();
    for (vcl::PTypeInfo type : { vcl::TypeInfo_Single(), vcl::TypeInfo_Double(), vcl::TypeInfo_Extended() })
        dsgn::RegisterPropertyEditor(type, anyClass, "", floatEditor);
}

}
