#pragma once

// Unit BoolProp of the package: Boolean values and set membership drawn as
// check boxes, from one pair of glyphs cut out of the system's check-box
// bitmap when the unit starts.

#include "host/DsgnIntf.h"

namespace BoolProp {

// Boolean properties: the stock enumeration editor, drawn with a check box.
class TBooleanPropertyEx : public dsgn::TEnumProperty {
public:
    VCL_CLASS(TBooleanPropertyEx)
    using dsgn::TEnumProperty::TEnumProperty;
    void PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected) override;
};

// ByteBool, WordBool and LongBool properties.
class TBoolPropertyEx : public dsgn::TBoolProperty {
public:
    VCL_CLASS(TBoolPropertyEx)
    using dsgn::TBoolProperty::TBoolProperty;
    void PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected) override;
};

// The row of one set element, made by TSetPropertyEx.
class TSetElementPropertyEx : public dsgn::TSetElementProperty {
public:
    VCL_CLASS(TSetElementPropertyEx)
    using dsgn::TSetElementProperty::TSetElementProperty;
    void PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected) override;
};

// Set properties with a drop-down list of their element names, each with a
// check box showing membership; picking a name switches that element in or
// out. Not registered by the unit; other units and packages register it.
class TSetPropertyEx : public dsgn::TSetProperty {
public:
    VCL_CLASS(TSetPropertyEx)
    using dsgn::TSetProperty::TSetProperty;

    void Initialize() override;
    dsgn::TPropertyAttributes GetAttributes() override;
    void GetProperties(const dsgn::TGetPropEditProc& proc) override;
    void GetValues(const dsgn::TGetStrProc& proc) override;
    // ERangeError for a text that names no element in 0 .. 31; nothing is
    // written then.
    void SetValue(const std::string& value) override;

    void ListMeasureWidth(const std::string& value, vcl::TCanvas& canvas, int32_t& width) override;
    void ListMeasureHeight(const std::string& value, vcl::TCanvas& canvas, int32_t& height) override;
    void ListDrawValue(const std::string& value, vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected) override;

protected:
    // The set's element type; set by Initialize.
    vcl::PTypeInfo EnumType() const;

private:
    vcl::PTypeInfo FEnumType = nullptr;
};

// The glyph pair; nullptr before the unit's first initialisation and after
// the finalisation that balances it.
const vcl::TBitmap* UncheckedGlyph();
const vcl::TBitmap* CheckedGlyph();

// Registers the unit's editors with the host.
void Register();

// The unit's start and stop, run by the package frame in unit order; each
// does its work once, however often it is called, until balanced. The first
// initialisation builds the glyph pair (EOSError when the system's check-box
// bitmap cannot be loaded).
void Initialization();
void Finalization();

}
