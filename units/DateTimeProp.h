#pragma once

// Unit DateTimeProp of the package: date/time properties that offer "Now"
// and expand into element rows (year, month, day, hours, minutes, seconds,
// milliseconds), each editing one part of the value.

#include "host/DsgnIntf.h"
#include "platform/TypInfo.h"

#include <cstdint>
#include <string>

namespace DateTimeProp {

// Registers the unit's editors with the host.
void Register();

// The unit's start and stop, run by the package frame in unit order; each
// does its work once, however often it is called, until balanced.
void Initialization();
void Finalization();

enum class TDateTimeElementKind : uint8_t {
    dtYear,
    dtMonth,
    dtDay,
    dtHours,
    dtMinutes,
    dtSeconds,
    dtMilliseconds,
};

// One element's value.
using TDateTimeElement = uint16_t;

vcl::PTypeInfo TypeInfo_TDateTimeElementKind();
vcl::PTypeInfo TypeInfo_TDateTimeElement();

// The full date/time editor: the stock text, plus "Now" and seven element rows.
class TDateTimeSubproperty : public dsgn::TDateTimeProperty {
public:
    VCL_CLASS(TDateTimeSubproperty)
    using TDateTimeProperty::TDateTimeProperty;
    dsgn::TPropertyAttributes GetAttributes() override;
    void GetProperties(const dsgn::TGetPropEditProc& proc) override;
    void GetValues(const dsgn::TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;
};

// For properties named Date: "Now" stores today at midnight; Year, Month, Day.
class TDateSubproperty : public dsgn::TDateProperty {
public:
    VCL_CLASS(TDateSubproperty)
    using TDateProperty::TDateProperty;
    dsgn::TPropertyAttributes GetAttributes() override;
    void GetProperties(const dsgn::TGetPropEditProc& proc) override;
    void GetValues(const dsgn::TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;
};

// For properties named Time: "Now" stores the time of day with date part
// zero; Hours, Minutes, Seconds, MilliSeconds.
class TTimeSubproperty : public dsgn::TTimeProperty {
public:
    VCL_CLASS(TTimeSubproperty)
    using TTimeProperty::TTimeProperty;
    dsgn::TPropertyAttributes GetAttributes() override;
    void GetProperties(const dsgn::TGetPropEditProc& proc) override;
    void GetValues(const dsgn::TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;
};

// One element of the parent's date/time, as a decimal number. A write
// re-encodes the first selected component's value with the element
// replaced and stores it in every selected component; Edit steps the
// element by one, wrapping round without carrying into the next element.
class TDateTimeElementProperty : public dsgn::TNestedProperty {
public:
    VCL_CLASS(TDateTimeElementProperty)
    // Keeps its own copy of `name`, the row's caption.
    TDateTimeElementProperty(dsgn::TPropertyEditor* parent, TDateTimeElementKind kind, const std::string& name);

    bool AllEqual() override;
    void Edit() override;
    std::string GetName() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;

    TDateTimeElementKind ElementKind() const { return FElementKind; }
    // The element of the index-th selected component's value.
    TDateTimeElement GetElementValueAt(int32_t index) const;
    // EConvertError, and nothing written, when the parts form no valid
    // date or time.
    void SetElementValue(TDateTimeElement value);

private:
    void CheckElementKind() const;

    TDateTimeElementKind FElementKind = TDateTimeElementKind::dtYear;
    std::string FElementName;
};

// The month by its long name; accepts long and short names in any letter
// case, or a month number.
class TMonthProperty : public TDateTimeElementProperty {
public:
    VCL_CLASS(TMonthProperty)
    using TDateTimeElementProperty::TDateTimeElementProperty;
    dsgn::TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const dsgn::TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;
};

}
