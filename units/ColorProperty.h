#pragma once

// Unit ColorProperty of the package: colour properties that expand into
// Red, Green and Blue channel rows.

#include "host/DsgnIntf.h"
#include "platform/TypInfo.h"

#include <cstdint>
#include <string>

namespace ColorProperty {

// Registers the unit's editors with the host.
void Register();

// The unit's start and stop, run by the package frame in unit order; each
// does its work once, however often it is called, until balanced.
void Initialization();
void Finalization();

// A colour resolved to RGB: red in bits 0-7, green in 8-15, blue in 16-23.
using TRGB = uint32_t;
// One colour channel.
using TColorElement = uint8_t;

vcl::PTypeInfo TypeInfo_TRGB();
vcl::PTypeInfo TypeInfo_TColorElement();

// The RGB value of three channels; bits 24-31 are zero.
TRGB BuildRGB(TColorElement red, TColorElement green, TColorElement blue);
// One channel of an RGB value; all other bits are ignored.
TColorElement GetRed(TRGB rgb);
TColorElement GetGreen(TRGB rgb);
TColorElement GetBlue(TRGB rgb);

// The stock colour editor with a row per channel.
class TColorSubproperty : public dsgn::TColorProperty {
public:
    VCL_CLASS(TColorSubproperty)
    using TColorProperty::TColorProperty;
    dsgn::TPropertyAttributes GetAttributes() override;
    void GetProperties(const dsgn::TGetPropEditProc& proc) override;
};

// One channel of the parent's colour, shown as "$%2.2x". A write stores a
// plain RGB colour: the first selected component's colour with this
// channel replaced.
class TColorElementProperty : public dsgn::TNestedProperty {
public:
    VCL_CLASS(TColorElementProperty)
    using TNestedProperty::TNestedProperty;
    bool AllEqual() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;

    // The channel this editor stands for, and `rgb` with that channel
    // replaced. The base raises EAbstractError: only the channel editors
    // know their channel.
    virtual TColorElement GetColorValue(TRGB rgb);
    virtual TRGB SetColorValue(TColorElement value, TRGB rgb);

    // The colour of the first (or the index-th) selected component as RGB,
    // resolved now; ERangeError when the resolved value is negative.
    TRGB GetRGBValue() const;
    TRGB GetRGBValueAt(int32_t index) const;
};

class TRedElementProperty : public TColorElementProperty {
public:
    VCL_CLASS(TRedElementProperty)
    using TColorElementProperty::TColorElementProperty;
    std::string GetName() override;
    TColorElement GetColorValue(TRGB rgb) override;
    TRGB SetColorValue(TColorElement value, TRGB rgb) override;
};

class TGreenElementProperty : public TColorElementProperty {
public:
    VCL_CLASS(TGreenElementProperty)
    using TColorElementProperty::TColorElementProperty;
    std::string GetName() override;
    TColorElement GetColorValue(TRGB rgb) override;
    TRGB SetColorValue(TColorElement value, TRGB rgb) override;
};

class TBlueElementProperty : public TColorElementProperty {
public:
    VCL_CLASS(TBlueElementProperty)
    using TColorElementProperty::TColorElementProperty;
    std::string GetName() override;
    TColorElement GetColorValue(TRGB rgb) override;
    TRGB SetColorValue(TColorElement value, TRGB rgb) override;
};

}
