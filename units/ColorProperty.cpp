/*
 * Splits a colour property into red, green and blue rows, each shown in hexadecimal and edited on
 * its own. TColorSubproperty hands out one nested editor per channel, and each of them reads and
 * writes the whole colour. TColorElementProperty does the shared reading, comparing and storing,
 * and leaves it to GetColorValue and SetColorValue of the channel classes to pick out or replace
 * one byte. Colours are resolved to plain RGB first, so editing a channel of a system colour
 * stores a fixed colour in its place.
 */
#include "units/ColorProperty.h"

#include "common/Messages.h"
#include "common/UnitCounter.h"
#include "platform/Checked.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"

#include <cstdint>
#include <memory>

namespace ColorProperty {

namespace {
int32_t InitCount = 0;

// System colours are negative numbers that ColorToRGB replaces by their current RGB value. A
// result that is still negative is refused, as the cast would turn it into a huge unsigned number.
TRGB ResolveColor(int32_t color)
{
    const int32_t rgb = vcl::ColorToRGB(color);
    if (rgb < 0)
        throw vcl::ERangeError();
    return static_cast<TRGB>(rgb);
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

void Register()
{
    dsgn::RegisterPropertyEditor(vcl::TypeInfo_TColor(), nullptr, "", dsgn::EditorClass<TColorSubproperty>());
}

// The static object outlives the callers' use of it, and each call returns the same pointer.
vcl::PTypeInfo TypeInfo_TRGB()
{
    // Unsigned 32-bit bounds are kept as their bit patterns.
    static const vcl::TTypeInfo info = vcl::MakeIntegerType("TRGB", vcl::TOrdType::otULong, 0, -1);
    return &info;
}

vcl::PTypeInfo TypeInfo_TColorElement()
{
    static const vcl::TTypeInfo info = vcl::MakeIntegerType("TColorElement", vcl::TOrdType::otUByte, 0, 255);
    return &info;
}

// Red is the lowest byte and the top byte stays zero: 0x10, 0x20 and 0x30 give 0x302010. The
// channels are widened before the shift.
TRGB BuildRGB(TColorElement red, TColorElement green, TColorElement blue)
{
    return TRGB { red } | (TRGB { green } << 8) | (TRGB { blue } << 16);
}

TColorElement GetRed(TRGB rgb)
{
    return static_cast<TColorElement>(rgb & 0xFF);
}

TColorElement GetGreen(TRGB rgb)
{
    return static_cast<TColorElement>((rgb >> 8) & 0xFF);
}

// The mask drops the top byte, so taking a colour apart and rebuilding it with BuildRGB clears
// that byte.
TColorElement GetBlue(TRGB rgb)
{
    return static_cast<TColorElement>((rgb >> 16) & 0xFF);
}

// ---- TColorSubproperty ------------------------------------------------------

VCL_CLASS_INFO(TColorSubproperty, TColorProperty)

dsgn::TPropertyAttributes TColorSubproperty::GetAttributes()
{
    return TColorProperty::GetAttributes() | dsgn::paSubProperties;
}

void TColorSubproperty::GetProperties(const dsgn::TGetPropEditProc& proc)
{
    proc(std::make_unique<TRedElementProperty>(this));
    proc(std::make_unique<TGreenElementProperty>(this));
    proc(std::make_unique<TBlueElementProperty>(this));
}

// ---- TColorElementProperty --------------------------------------------------

VCL_CLASS_INFO(TColorElementProperty, TNestedProperty)

TRGB TColorElementProperty::GetRGBValue() const
{
    return ResolveColor(GetOrdValue());
}

TRGB TColorElementProperty::GetRGBValueAt(int32_t index) const
{
    return ResolveColor(GetOrdValueAt(index));
}

// The base class stands for no channel; a descendant must override both this and SetColorValue.
TColorElement TColorElementProperty::GetColorValue(TRGB)
{
    throw vcl::EAbstractError();
}

TRGB TColorElementProperty::SetColorValue(TColorElement, TRGB)
{
    throw vcl::EAbstractError();
}

// Compares this editor's channel alone: 0x302010 and 0x402010 are equal for red and green, but not
// for blue.
bool TColorElementProperty::AllEqual()
{
    return AllValuesEqual([this](int32_t index) { return GetColorValue(GetRGBValueAt(index)); });
}

std::string TColorElementProperty::GetValue()
{
    // Pads to two digits, so 10 becomes $0A; SetValue can read this back, as StrToInt takes the $
    // for hexadecimal.
    return vcl::Format("$%2.2x", { unsigned { GetColorValue(GetRGBValue()) } });
}

void TColorElementProperty::SetValue(const std::string& value)
{
    // The colour is resolved before the text is looked at, so a colour that
    // cannot be resolved fails first.
    const TRGB rgb = GetRGBValue();
    const int32_t number = vcl::StrToInt(value);
    // A number outside 0 .. 255 throws here, before anything is stored.
    const TColorElement channel = vcl::RangeChecked<TColorElement>(number);
    const TRGB color = SetColorValue(channel, rgb);
    // The channel methods leave the top byte zero, so the colour fits an int32_t. Typing $FF for
    // red in 0x302010 stores 0x3020FF.
    SetOrdValue(vcl::RangeChecked<int32_t>(color));
}

// ---- The channels -----------------------------------------------------------

VCL_CLASS_INFO(TRedElementProperty, TColorElementProperty)

std::string TRedElementProperty::GetName()
{
    return Vantor52::LoadMessage(Vantor52::TMessageId::SRed);
}

TColorElement TRedElementProperty::GetColorValue(TRGB rgb)
{
    return GetRed(rgb);
}

TRGB TRedElementProperty::SetColorValue(TColorElement value, TRGB rgb)
{
    return BuildRGB(value, GetGreen(rgb), GetBlue(rgb));
}

VCL_CLASS_INFO(TGreenElementProperty, TColorElementProperty)

std::string TGreenElementProperty::GetName()
{
    return Vantor52::LoadMessage(Vantor52::TMessageId::SGreen);
}

TColorElement TGreenElementProperty::GetColorValue(TRGB rgb)
{
    return GetGreen(rgb);
}

// Replaces the middle byte and carries the other two over: 0xFF in 0x302010 gives 0x30FF10.
TRGB TGreenElementProperty::SetColorValue(TColorElement value, TRGB rgb)
{
    return BuildRGB(GetRed(rgb), value, GetBlue(rgb));
}

VCL_CLASS_INFO(TBlueElementProperty, TColorElementProperty)

std::string TBlueElementProperty::GetName()
{
    return Vantor52::LoadMessage(Vantor52::TMessageId::SBlue);
}

TColorElement TBlueElementProperty::GetColorValue(TRGB rgb)
{
    return GetBlue(rgb);
}

TRGB TBlueElementProperty::SetColorValue(TColorElement value, TRGB rgb)
{
    return BuildRGB(GetRed(rgb), GetGreen(rgb), value);
}

}
