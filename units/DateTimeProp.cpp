/*
 * Registers editors for TDateTime properties and splits one date/time value into rows that each
 * edit a single part. The composite editors add the current-language "Now" keyword to the stock
 * text and pass their element rows to the host through AddElements. A row keeps no value of its
 * own: it decodes the parent's value on each read, and on a write decodes it again, replaces one
 * part, re-encodes and stores the whole. The element kind's ordinal doubles as the index into the
 * decoded parts, which ties the enum order to the arrays here.
 */
#include "units/DateTimeProp.h"

#include "common/Messages.h"
#include "common/UnitCounter.h"
#include "platform/Checked.h"
#include "platform/SysUtils.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace DateTimeProp {

namespace {
// Shared by Initialization and Finalization, so the calls must balance.
int32_t InitCount = 0;

using enum TDateTimeElementKind;

// The number of days in the month of `date`.
uint8_t MonthLength(vcl::TDateTime date)
{
    // The year matters only for February: a date in February 2024 selects the leap-year table and
    // gives 29, one in 2023 gives 28.
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    vcl::DecodeDate(date, year, month, day);
    const vcl::TDayTable& days = vcl::MonthDays(vcl::IsLeapYear(year));
    // The table is indexed from 0 and months count from 1; the range check runs before the
    // subtraction, so a month of 0 cannot index in front of the table.
    return static_cast<uint8_t>(days[vcl::RangeChecked<uint16_t>(month, 1, 12) - 1]);
}

// Pairs a row's caption message with the part it edits.
struct TElementRow {
    Vantor52::TMessageId Name;
    TDateTimeElementKind Kind;
};

// The element rows of the full editor; the date editor has the first
// three, the time editor the last four.
constexpr std::array<TElementRow, 7> ElementRows { {
    { Vantor52::TMessageId::SYear, dtYear },
    { Vantor52::TMessageId::SMonth, dtMonth },
    { Vantor52::TMessageId::SDay, dtDay },
    { Vantor52::TMessageId::SHours, dtHours },
    { Vantor52::TMessageId::SMinutes, dtMinutes },
    { Vantor52::TMessageId::SSeconds, dtSeconds },
    { Vantor52::TMessageId::SMilliSeconds, dtMilliseconds },
} };
// Both slices are taken by position, so reordering ElementRows or inserting a row changes what the
// date and time editors show.
constexpr std::span<const TElementRow> DateRows = std::span(ElementRows).first(3);
constexpr std::span<const TElementRow> TimeRows = std::span(ElementRows).last(4);

void AddElements(dsgn::TPropertyEditor* parent, std::span<const TElementRow> rows, const dsgn::TGetPropEditProc& proc)
{
    for (const TElementRow& row : rows) {
        // Captions are loaded when the rows are built, and each row editor keeps its own copy.
        const std::string name = Vantor52::LoadMessage(row.Name);
        // Only the month needs its own editor class, to show names instead of a number. The host
        // receives ownership of each row through the unique_ptr.
        if (row.Kind == dtMonth)
            proc(std::make_unique<TMonthProperty>(parent, row.Kind, name));
        else
            proc(std::make_unique<TDateTimeElementProperty>(parent, row.Kind, name));
    }
}

// Combined with the stock editor's attributes, not put in their place: paValueList announces the
// list from GetValues, paSubProperties the rows from GetProperties.
constexpr dsgn::TPropertyAttributes CompositeAttributes = dsgn::paValueList | dsgn::paSubProperties;

// Offers the same message that IsNow compares with, so an entry picked from the list is recognised
// when it comes back through SetValue.
void ListNow(const dsgn::TGetStrProc& proc)
{
    proc(Vantor52::LoadMessage(Vantor52::TMessageId::SNow));
}

// Whether the text is the keyword "Now" of the current language.
bool IsNow(const std::string& value)
{
    return vcl::CompareText(value, Vantor52::LoadMessage(Vantor52::TMessageId::SNow)) == 0;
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
    const vcl::TClassInfo* persistent = &vcl::TPersistent::StaticClass();
    dsgn::RegisterPropertyEditor(vcl::TypeInfo_TDateTime(), persistent, "", dsgn::EditorClass<TDateTimeSubproperty>());
    // The same type is registered again with a property name, which gives properties called Time
    // or Date the editor that shows only their half of the value.
    dsgn::RegisterPropertyEditor(vcl::TypeInfo_TDateTime(), persistent, "Time", dsgn::EditorClass<TTimeSubproperty>());
    dsgn::RegisterPropertyEditor(vcl::TypeInfo_TDateTime(), persistent, "Date", dsgn::EditorClass<TDateSubproperty>());
}

vcl::PTypeInfo TypeInfo_TDateTimeElementKind()
{
    // The static makes the returned pointer stay valid and identical across calls. The names stand
    // in the order of the enum's values, since a name is found by ordinal.
    static const vcl::TTypeInfo info = vcl::MakeEnumType("TDateTimeElementKind",
        { "dtYear", "dtMonth", "dtDay", "dtHours", "dtMinutes", "dtSeconds", "dtMilliseconds" });
    return &info;
}

vcl::PTypeInfo TypeInfo_TDateTimeElement()
{
    static const vcl::TTypeInfo info = vcl::MakeIntegerType("TDateTimeElement", vcl::TOrdType::otUWord, 0, 65535);
    return &info;
}

// ---- The composite editors ----------------------------------------------------

VCL_CLASS_INFO(TDateTimeSubproperty, TDateTimeProperty)

dsgn::TPropertyAttributes TDateTimeSubproperty::GetAttributes()
{
    return TDateTimeProperty::GetAttributes() | CompositeAttributes;
}

void TDateTimeSubproperty::GetProperties(const dsgn::TGetPropEditProc& proc)
{
    AddElements(this, ElementRows, proc);
}

void TDateTimeSubproperty::GetValues(const dsgn::TGetStrProc& proc)
{
    ListNow(proc);
}

void TDateTimeSubproperty::SetValue(const std::string& value)
{
    // The keyword is tested before the inherited SetValue, which expects date/time text.
    if (IsNow(value))
        SetFloatValue(vcl::Now());
    else
        TDateTimeProperty::SetValue(value);
}

VCL_CLASS_INFO(TDateSubproperty, TDateProperty)

dsgn::TPropertyAttributes TDateSubproperty::GetAttributes()
{
    return TDateProperty::GetAttributes() | CompositeAttributes;
}

void TDateSubproperty::GetProperties(const dsgn::TGetPropEditProc& proc)
{
    AddElements(this, DateRows, proc);
}

void TDateSubproperty::GetValues(const dsgn::TGetStrProc& proc)
{
    ListNow(proc);
}

void TDateSubproperty::SetValue(const std::string& value)
{
    if (IsNow(value))
        SetFloatValue(vcl::Date());
    else
        TDateProperty::SetValue(value);
}

VCL_CLASS_INFO(TTimeSubproperty, TTimeProperty)

dsgn::TPropertyAttributes TTimeSubproperty::GetAttributes()
{
    return TTimeProperty::GetAttributes() | CompositeAttributes;
}

void TTimeSubproperty::GetProperties(const dsgn::TGetPropEditProc& proc)
{
    AddElements(this, TimeRows, proc);
}

void TTimeSubproperty::GetValues(const dsgn::TGetStrProc& proc)
{
    ListNow(proc);
}

void TTimeSubproperty::SetValue(const std::string& value)
{
    if (IsNow(value))
        SetFloatValue(vcl::Time());
    else
        TTimeProperty::SetValue(value);
}

// ---- TDateTimeElementProperty ---------------------------------------------------

VCL_CLASS_INFO(TDateTimeElementProperty, TNestedProperty)

TDateTimeElementProperty::TDateTimeElementProperty(
    dsgn::TPropertyEditor* parent, TDateTimeElementKind kind, const std::string& name)
    : TNestedProperty(parent)
    , FElementKind(kind)
    , FElementName(name)
{
}

// The constructor takes the kind unchecked, so this guards the seven-slot arrays: an ordinal above
// 6 raises instead of indexing past the end.
void TDateTimeElementProperty::CheckElementKind() const
{
    if (FElementKind > dtMilliseconds)
        throw vcl::Exception(vcl::Format(
            Vantor52::LoadMessage(Vantor52::TMessageId::SUnknownElementKind), { static_cast<int>(FElementKind) }));
}

std::string TDateTimeElementProperty::GetName()
{
    return FElementName;
}

TDateTimeElement TDateTimeElementProperty::GetElementValueAt(int32_t index) const
{
    CheckElementKind();
    const auto value = static_cast<vcl::TDateTime>(GetFloatValueAt(index));
    // Slots follow the enum: 0 to 2 for the date, 3 to 6 for the time. Only the half that holds
    // the wanted part is decoded; for 14:30 and dtMinutes, DecodeTime puts 30 into slot 4, which
    // is the one returned.
    std::array<uint16_t, 7> parts {};
    if (FElementKind <= dtDay)
        vcl::DecodeDate(value, parts[0], parts[1], parts[2]);
    else
        vcl::DecodeTime(value, parts[3], parts[4], parts[5], parts[6]);
    return parts[static_cast<size_t>(FElementKind)];
}

void TDateTimeElementProperty::SetElementValue(TDateTimeElement value)
{
    std::array<uint16_t, 7> parts {};
    // All seven parts are needed because the whole value is rebuilt. They come from the first
    // selected component, so the others also take over its remaining parts.
    vcl::DecodeDate(static_cast<vcl::TDateTime>(GetFloatValue()), parts[0], parts[1], parts[2]);
    vcl::DecodeTime(static_cast<vcl::TDateTime>(GetFloatValue()), parts[3], parts[4], parts[5], parts[6]);
    CheckElementKind();
    parts[static_cast<size_t>(FElementKind)] = value;
    // Both halves are encoded before anything is stored: setting month 2 on a 31st raises here and
    // leaves the property as it was.
    const vcl::TDateTime date = vcl::EncodeDate(parts[0], parts[1], parts[2]);
    const vcl::TDateTime time = vcl::EncodeTime(parts[3], parts[4], parts[5], parts[6]);
    // Before 30 December 1899 the time of day counts the other way from the
    // whole days, so the two halves cannot simply be added.
    SetFloatValue(vcl::ComposeDateTime(date, time));
}

std::string TDateTimeElementProperty::GetValue()
{
    return vcl::IntToStr(GetElementValueAt(0));
}

void TDateTimeElementProperty::SetValue(const std::string& value)
{
    // The range check comes before the narrowing to 16 bits: 70000 raises rather than turning into
    // 4464. Tighter limits, such as 59 for minutes, are left to the encoding.
    SetElementValue(vcl::RangeChecked<TDateTimeElement>(vcl::StrToInt(value)));
}

bool TDateTimeElementProperty::AllEqual()
{
    // Compares this one part only, so 5 March 2023 and 9 March 2024 agree in the month row but
    // differ in the day and year rows.
    return AllValuesEqual([this](int32_t index) { return GetElementValueAt(index); });
}

void TDateTimeElementProperty::Edit()
{
    // Computed in 32 bits, so adding one to a 16-bit part cannot wrap by itself; the cases below
    // decide where it wraps.
    uint32_t next = vcl::CheckedAdd<uint32_t>(GetElementValueAt(0), 1);
    switch (FElementKind) {
    case dtYear:
        // Years have no cycle to wrap round; a year beyond the encodable range is refused by
        // EncodeDate.
        break;
    case dtMonth:
        if (next > 12)
            next = 1;
        break;
    case dtDay:
        // The limit depends on the first component's own month and year: on 29 February 2024 the
        // next day is 30, above 29, so it becomes 1 and the month stays February.
        if (next > MonthLength(static_cast<vcl::TDateTime>(GetFloatValue())))
            next = 1;
        break;
    case dtHours:
        // Time parts start at 0, unlike months and days, so the limit itself already wraps: 23
        // steps to 24 and becomes 0.
        if (next >= 24)
            next = 0;
        break;
    case dtMinutes:
    case dtSeconds:
        if (next >= 60)
            next = 0;
        break;
    case dtMilliseconds:
        if (next >= 1000)
            next = 0;
        break;
    }
    SetElementValue(vcl::RangeChecked<TDateTimeElement>(next));
}

// ---- TMonthProperty ------------------------------------------------------------

VCL_CLASS_INFO(TMonthProperty, TDateTimeElementProperty)

dsgn::TPropertyAttributes TMonthProperty::GetAttributes()
{
    return TDateTimeElementProperty::GetAttributes() | dsgn::paValueList;
}

std::string TMonthProperty::GetValue()
{
    // Checked because the month serves as an index into the names: 1 reads entry 0 and 12 reads
    // entry 11.
    const TDateTimeElement month = vcl::RangeChecked<TDateTimeElement>(GetElementValueAt(0), 1, 12);
    return vcl::LongMonthNames()[month - 1u];
}

void TMonthProperty::GetValues(const dsgn::TGetStrProc& proc)
{
    for (const std::string& name : vcl::LongMonthNames())
        proc(name);
}

void TMonthProperty::SetValue(const std::string& value)
{
    const auto& longNames = vcl::LongMonthNames();
    const auto& shortNames = vcl::ShortMonthNames();
    // The long and short names share an index, so "Mar" and "March" both match at 2 and store 3.
    for (size_t index = 0; index < longNames.size(); ++index)
        if (vcl::CompareText(longNames[index], value) == 0 || vcl::CompareText(shortNames[index], value) == 0) {
            SetElementValue(static_cast<TDateTimeElement>(index + 1));
            return;
        }
    // Text that matches no name is read as a number by the inherited method: "3" stores March, and
    // text that is no integer raises in StrToInt.
    TDateTimeElementProperty::SetValue(value);
}

}
