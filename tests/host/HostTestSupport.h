#pragma once

// What the editor framework tests share: components publishing one
// property of each kind, a font class of their own, and editors made on a
// selection as the host makes them.

#include "host/DsgnIntf.h"
#include "platform/Classes.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hosttest {

class TTestFont : public vcl::TFont {
public:
    VCL_CLASS(TTestFont)
};

class TTestComponent : public vcl::TComponent {
public:
    VCL_CLASS(TTestComponent)
    int32_t FIntProp = 0;
    uint8_t FByteProp = 0;
    uint32_t FCardinalProp = 0;
    int8_t FShortintProp = 0;
    int64_t FInt64Prop = 0;
    float FSingleProp = 0;
    double FDoubleProp = 0;
    long double FExtendedProp = 0;
    uint8_t FCharProp = 0;
    char16_t FWideCharProp = 0;
    std::string FStringProp;
    std::u16string FWideStringProp;
    vcl::Variant FVariantProp;
    bool FBoolProp = false;
    uint8_t FByteBoolProp = 0;
    int32_t FLongBoolProp = 0;
    vcl::TColor FColor = vcl::clBlack;
    vcl::TDateTime FCreated = 0;
    vcl::TDateTime FDate = 0;
    vcl::TDateTime FTime = 0;
    vcl::TAlign FAlign = vcl::TAlign::alNone;
    vcl::TFontStyles FStyles = 0;
    int32_t FReadOnlyProp = 7;
    std::unique_ptr<vcl::TFont> FFont = std::make_unique<vcl::TFont>();
    std::unique_ptr<TTestFont> FOwnedSubFont = std::make_unique<TTestFont>();
    TTestFont* FSubFont = FOwnedSubFont.get();

    // Limited: an Integer whose writer counts its calls and refuses values
    // above FLimit.
    int32_t GetLimited() const { return FLimited; }
    void SetLimited(int32_t value);
    int32_t FLimited = 0;
    int32_t FLimit = 1000;
    int32_t FLimitedWrites = 0;
};

// Adds Extra.
class TDerivedComponent : public TTestComponent {
public:
    VCL_CLASS(TDerivedComponent)
    int32_t FExtra = 0;
};

// Shares IntProp and Caption-like StringProp with TTestComponent, and has a
// Color of another type.
class TOtherComponent : public vcl::TComponent {
public:
    VCL_CLASS(TOtherComponent)
    std::string FStringProp;
    int32_t FIntProp = 0;
    int32_t FColor = 0;
};

// The host's way: the registered editor class, entries for each selected
// component, Initialize. Throws when a component lacks the property.
std::unique_ptr<dsgn::TPropertyEditor> MakeEditor(
    dsgn::TFormDesigner& designer, const std::vector<vcl::TPersistent*>& selection, const std::string& name);

// Two components selected, with a designer; Editor makes the named
// property's editor on both.
class TTwoComponentTest : public testing::Test {
protected:
    TTestComponent FFirst;
    TTestComponent FSecond;
    dsgn::TFormDesigner FDesigner;

    std::unique_ptr<dsgn::TPropertyEditor> Editor(const std::string& name)
    {
        return MakeEditor(FDesigner, { &FFirst, &FSecond }, name);
    }
};

std::vector<std::unique_ptr<dsgn::TPropertyEditor>> SubProperties(dsgn::TPropertyEditor& editor);
std::vector<std::string> Names(const std::vector<std::unique_ptr<dsgn::TPropertyEditor>>& editors);
std::vector<std::string> ValueList(dsgn::TPropertyEditor& editor);

// The class name of what `action` throws; empty when it throws nothing.
template<typename Action>
std::string ThrownClass(const Action& action)
{
    try {
        action();
    } catch (const vcl::Exception& e) {
        return e.ClassName();
    }
    return {};
}

}
