// Feeds arbitrary bytes to an integer, an Int64 and a float expression
// property. Every failure must be one of the class library's exceptions,
// and a failed SetValue must leave its property as it was. Parsed from a
// string stream, read in place, and from a stream read byte by byte, the
// text must give the same result or error and stop at the same byte.
// Anything else ends the run as a crash.

#include "units/ExprProperty.h"

#include "tests/OpaqueStream.h"

#include "platform/TypInfo.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The object the expressions are parsed against and written to. Its properties cover several
// types, and each input starts from a new one with these values.
class TFuzzComponent : public vcl::TComponent {
public:
    VCL_CLASS(TFuzzComponent)
    int32_t FWidth = 120;
    int32_t FLeft = -16;
    // Above 2147483647, so it does not fit a signed 32-bit integer.
    uint32_t FCount = 4000000000u;
    int64_t FBig = int64_t { 1 } << 50;
    double FRatio = 0.25;
    std::string FCaption = "12.5";
    char FLetter = 'Z';
    vcl::Variant FData = vcl::Variant(int32_t { 7 });
    bool FVisible = true;
};

const vcl::TClassInfo& TFuzzComponent::StaticClass()
{
    using T = TFuzzComponent;
    // Built at the first call and kept for later inputs, so every component shares one class
    // record.
    static const std::unique_ptr<vcl::TClassInfo> info
        = vcl::TClassBuilder<T>("TFuzzComponent", &vcl::TComponent::StaticClass())
              .Field("Width", vcl::TypeInfo_Integer(), &T::FWidth)
              .Field("Left", vcl::TypeInfo_Integer(), &T::FLeft)
              .Field("Count", vcl::TypeInfo_Cardinal(), &T::FCount)
              .Field("Big", vcl::TypeInfo_Int64(), &T::FBig)
              .Field("Ratio", vcl::TypeInfo_Double(), &T::FRatio)
              .Field("Caption", vcl::TypeInfo_String(), &T::FCaption)
              .Field("Letter", vcl::TypeInfo_Char(), &T::FLetter)
              .Field("Data", vcl::TypeInfo_Variant(), &T::FData)
              .Field("Visible", vcl::TypeInfo_Boolean(), &T::FVisible)
              .Build();
    return *info;
}

// Sets one property from the text through its editor. Only the class library's exceptions are
// caught, and each must carry a message and leave the field equal to its earlier value; another
// type escapes and ends the run.
template<typename Editor, typename Value>
void Feed(TFuzzComponent& component, const char* propertyName, Value TFuzzComponent::*field, const std::string& text)
{
    // Declared before the editor, which gets its address, so it is destroyed after it.
    dsgn::TFormDesigner designer;
    Editor editor(&designer, 1);
    editor.SetPropEntry(0, &component, vcl::GetPropInfo(&component, propertyName));
    editor.Initialize();
    const Value before = component.*field;
    try {
        editor.SetValue(text);
    } catch (const vcl::Exception& error) {
        if (error.Message().empty() || component.*field != before)
            std::abort();
    }
}

struct TOutcome {
    bool Parsed = false;
    long double Value = 0;
    std::string Error;
    int32_t Position = 0;

    bool operator==(const TOutcome& other) const
    {
        // 0.0 == -0.0 holds, so the sign bit is compared apart to tell the two zeros from each
        // other.
        return Parsed == other.Parsed && Value == other.Value && std::signbit(Value) == std::signbit(other.Value)
            && Error == other.Error && Position == other.Position;
    }
};

TOutcome ParseFrom(vcl::TStream& source, TFuzzComponent& component)
{
    ExprProperty::TParseStream parser(&component, source);
    TOutcome outcome;
    try {
        outcome.Parsed = parser.Parse();
        outcome.Value = parser.Value();
    } catch (const vcl::Exception& error) {
        // The class name goes in too, so equal messages from different exception classes still
        // differ. Value stays 0 when Parse throws.
        outcome.Error = std::string(error.ClassName()) + ": " + error.Message();
    }
    // Read after the catch, so a failed parse is compared by where it stopped as well.
    outcome.Position = parser.GetPosition();
    return outcome;
}

void CompareSources(TFuzzComponent& component, const std::string& text)
{
    vcl::TStringStream memory(text);
    vcltest::TOpaqueStream opaque(text);
    if (!(ParseFrom(memory, component) == ParseFrom(opaque, component)))
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TFuzzComponent component;
    // Runs before any Feed has set a property; a Feed that succeeds leaves its new value in the
    // component for those after it.
    CompareSources(component, text);
    Feed<ExprProperty::TIntegerExpressionProperty>(component, "Width", &TFuzzComponent::FWidth, text);
    Feed<ExprProperty::TIntegerExpressionProperty>(component, "Count", &TFuzzComponent::FCount, text);
    Feed<ExprProperty::TInt64ExpressionProperty>(component, "Big", &TFuzzComponent::FBig, text);
    Feed<ExprProperty::TFloatExpressionProperty>(component, "Ratio", &TFuzzComponent::FRatio, text);
    // Feed checks the field only after an exception, so an infinity or NaN that was accepted is
    // caught here.
    if (!std::isfinite(component.FRatio))
        std::abort();
    return 0;
}
