// The stock editors: one per kind of property, and those of the platform's
// colour, date/time and font types.

#include "host/DsgnIntf.h"
#include "host/EditorList.h"

#include "platform/Checked.h"
#include "platform/Dialogs.h"
#include "platform/Translation.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace dsgn {

using namespace vcl;

VCL_CLASS_INFO(TNestedProperty, TPropertyEditor)
VCL_CLASS_INFO(TOrdinalProperty, TPropertyEditor)
VCL_CLASS_INFO(TIntegerProperty, TOrdinalProperty)
VCL_CLASS_INFO(TCharProperty, TOrdinalProperty)
VCL_CLASS_INFO(TEnumProperty, TOrdinalProperty)
VCL_CLASS_INFO(TBoolProperty, TEnumProperty)
VCL_CLASS_INFO(TInt64Property, TPropertyEditor)
VCL_CLASS_INFO(TFloatProperty, TPropertyEditor)
VCL_CLASS_INFO(TStringProperty, TPropertyEditor)
VCL_CLASS_INFO(TVariantProperty, TPropertyEditor)
VCL_CLASS_INFO(TMethodProperty, TPropertyEditor)
VCL_CLASS_INFO(TSetElementProperty, TNestedProperty)
VCL_CLASS_INFO(TSetProperty, TOrdinalProperty)
VCL_CLASS_INFO(TClassProperty, TPropertyEditor)
VCL_CLASS_INFO(TColorProperty, TIntegerProperty)
VCL_CLASS_INFO(TDateTimeProperty, TPropertyEditor)
VCL_CLASS_INFO(TDateProperty, TPropertyEditor)
VCL_CLASS_INFO(TTimeProperty, TPropertyEditor)
VCL_CLASS_INFO(TFontProperty, TClassProperty)

namespace {

const char* const InvalidPropertyValue = VCL_TRANSLATE_NOOP("dsnide50", "Invalid property value");

// Both bounds are allowed values. With bounds 0 and 255, 255 comes back unchanged and 256 throws,
// naming both limits.
int64_t RangeCheckedValue(int64_t value, const TOrdinalBounds& bounds)
{
    if (value < bounds.Min || value > bounds.Max)
        throw ERangeError("Value must be between " + IntToStr(bounds.Min) + " and " + IntToStr(bounds.Max));
    return value;
}

// The element type of a set editor's property, whose ordinals must be
// set bits 0 to 31.
PTypeInfo SetElementType(const TPropertyEditor& editor)
{
    // A type that is no set has no element type; stopping here keeps the range test below from
    // reading through null.
    PTypeInfo element = GetTypeData(editor.GetPropType())->CompType;
    if (!element)
        throw EPropertyError("Property " + editor.GetPropInfo()->Name + " is not a set");
    const TTypeData& data = *GetTypeData(element);
    // The set is held in a 32-bit ordinal with element n at bit n, so element 31 is the last that
    // fits.
    if (data.MinValue < 0 || data.MaxValue > 31)
        throw ERangeError();
    return element;
}

// Called from the initialiser list, since a test in the constructor's body would run only after
// the base class had used the reference.
const TPropertyEditor& CheckedParent(const TPropertyEditor* parent)
{
    if (!parent)
        throw EPropertyError("A nested property editor needs a parent");
    return *parent;
}

void ListBooleanIdents(const TGetStrProc& proc)
{
    for (const std::string& ident : BooleanIdents())
        proc(ident);
}

// 0 for False, 1 for True (ASCII case ignored); EPropertyError otherwise.
bool ParseBoolean(const std::string& value)
{
    // Index 0 is False and 1 is True, the order the GetValue methods also rely on. No other
    // spelling is taken: "1" throws.
    if (SameText(value, BooleanIdents()[0]))
        return false;
    if (SameText(value, BooleanIdents()[1]))
        return true;
    throw EPropertyError(TranslateText("dsnide50", InvalidPropertyValue));
}

}

// ---- TNestedProperty --------------------------------------------------------

TNestedProperty::TNestedProperty(TPropertyEditor* parent)
    : TPropertyEditor(CheckedParent(parent))
{
}

// ---- Ordinals ----------------------------------------------------------------

bool TOrdinalProperty::AllEqual()
{
    return AllValuesEqual([this](int32_t i) { return GetOrdValueAt(i); });
}

int32_t TOrdinalProperty::GetEditLimit()
{
    return 63;
}

std::string TIntegerProperty::GetValue()
{
    const int32_t value = GetOrdValue();
    // The ordinal travels as a signed 32-bit number, so an unsigned 4294967295 arrives as -1 and
    // must be cast back before it is shown.
    if (GetTypeData(GetPropType())->OrdType == TOrdType::otULong)
        return IntToStr(static_cast<uint32_t>(value));
    return IntToStr(value);
}

void TIntegerProperty::SetValue(const std::string& value)
{
    // Parsed as 64 bits so that the range test sees the number before it is narrowed. For an
    // unsigned type 3000000000 passes and is stored as -1294967296, which GetValue turns back.
    const int64_t number = RangeCheckedValue(StrToInt64(value), OrdinalBounds(*GetTypeData(GetPropType())));
    // Unsigned 32-bit values above the signed range travel as their bit pattern.
    SetOrdValue(static_cast<int32_t>(static_cast<uint32_t>(number)));
}

// Printable characters show as themselves, the rest (the blank included,
// which would not be seen) as "#" and the character code.
// A wide character beyond ASCII shows as itself too, unless it is half of
// a surrogate pair, which is no character.
std::string TCharProperty::GetValue()
{
    const int32_t code = GetOrdValue();
    const bool wide = GetPropType()->Kind == TTypeKind::tkWChar;
    // The blank shows as "#32" and code 127 as "#127". A Char of 200 shows as "#200", since a
    // single byte above 127 is no character by itself. Wide codes 128 to 159 are control
    // characters and also stay numeric.
    if ((code > ' ' && code < 127) || (wide && code >= 0xA0 && (code < 0xD800 || code > 0xDFFF))) {
        std::string text;
        AppendCodePoint(text, static_cast<char32_t>(code));
        return text;
    }
    return "#" + IntToStr(code);
}

// One character as typed (UTF-8), or "#" and a code. A Char holds one byte
// of a text, which only an ASCII character is; a WideChar holds one UTF-16
// unit, which a character beyond U+FFFF is not.
void TCharProperty::SetValue(const std::string& value)
{
    int64_t code = 0;
    size_t end = 0;
    const char32_t typed = value.empty() ? 0 : NextCodePoint(value, end);
    // A text that is exactly one character is taken literally before "#" is looked at, so a lone
    // "#" means that character itself. "#32" has more text after its first character and goes on
    // to the code branch.
    if (!value.empty() && end == value.size()) {
        const bool wide = GetPropType()->Kind == TTypeKind::tkWChar;
        if (typed > (wide ? 0xFFFF : 0x7F))
            throw EPropertyError("'" + value + "' does not fit a " + GetPropType()->Name + " property");
        code = typed;
    } else if (value.size() > 1 && value[0] == '#') {
        code = StrToInt64(value.substr(1));
    } else {
        throw EPropertyError(TranslateText("dsnide50", InvalidPropertyValue));
    }
    // The type's own bounds are applied last, to typed characters and codes alike, so with bounds
    // 0 and 255 "#300" is refused.
    SetOrdValue(static_cast<int32_t>(RangeCheckedValue(code, OrdinalBounds(*GetTypeData(GetPropType())))));
}

TPropertyAttributes TEnumProperty::GetAttributes()
{
    return TOrdinalProperty::GetAttributes() | paValueList | paSortList;
}

std::string TEnumProperty::GetValue()
{
    return GetEnumName(GetPropType(), GetOrdValue());
}

void TEnumProperty::GetValues(const TGetStrProc& proc)
{
    PTypeInfo type = GetPropType();
    const TTypeData& data = *GetTypeData(type);
    // The counter is wider than the bounds, so the loop still ends if MaxValue is the largest
    // 32-bit number.
    for (int64_t i = data.MinValue; i <= data.MaxValue; ++i)
        proc(GetEnumName(type, static_cast<int32_t>(i)));
}

void TEnumProperty::SetValue(const std::string& value)
{
    PTypeInfo type = GetPropType();
    const TTypeData& data = *GetTypeData(type);
    const int32_t ordinal = GetEnumValue(type, value);
    // Whatever ordinal the lookup returned, one outside the type's range throws before anything is
    // written.
    if (ordinal < data.MinValue || ordinal > data.MaxValue)
        throw EPropertyError(TranslateText("dsnide50", InvalidPropertyValue));
    SetOrdValue(ordinal);
}

// Compares truth, not stored numbers: 1 and -1 both mean True and count as equal here, which the
// inherited ordinal comparison would deny.
bool TBoolProperty::AllEqual()
{
    return AllValuesEqual([this](int32_t i) { return GetOrdValueAt(i) != 0; });
}

std::string TBoolProperty::GetValue()
{
    return BooleanIdents()[GetOrdValue() != 0 ? 1 : 0];
}

void TBoolProperty::GetValues(const TGetStrProc& proc)
{
    ListBooleanIdents(proc);
}

// True is written as 1 for every size of Boolean.
void TBoolProperty::SetValue(const std::string& value)
{
    // The text is parsed before the write, so a refused word changes nothing.
    SetOrdValue(ParseBoolean(value) ? 1 : 0);
}

// ---- Int64, floats, strings, variants ---------------------------------------

bool TInt64Property::AllEqual()
{
    return AllValuesEqual([this](int32_t i) { return GetInt64ValueAt(i); });
}

int32_t TInt64Property::GetEditLimit()
{
    return 63;
}

std::string TInt64Property::GetValue()
{
    return IntToStr(GetInt64Value());
}

void TInt64Property::SetValue(const std::string& value)
{
    const TTypeData& data = *GetTypeData(GetPropType());
    // The limits come from the type's 64-bit bounds, as the ordinary ordinal bounds could not hold
    // them.
    SetInt64Value(RangeCheckedValue(StrToInt64(value), { data.MinInt64Value, data.MaxInt64Value }));
}

bool TFloatProperty::AllEqual()
{
    return AllValuesEqual([this](int32_t i) { return GetFloatValueAt(i); });
}

std::string TFloatProperty::GetValue()
{
    // The float type is passed because a Single holding 0.1 becomes 0.10000000149 when widened;
    // knowing the precision allows the shorter text.
    return FloatToShortestStr(GetFloatValue(), GetTypeData(GetPropType())->FloatType);
}

void TFloatProperty::SetValue(const std::string& value)
{
    SetFloatValue(StrToFloat(value));
}

bool TStringProperty::AllEqual()
{
    return AllValuesEqual([this](int32_t i) { return GetStrValueAt(i); });
}

// A short string holds 255 characters; long and wide strings have no limit.
int32_t TStringProperty::GetEditLimit()
{
    if (GetPropType()->Kind == TTypeKind::tkString)
        return 255;
    return std::numeric_limits<int32_t>::max();
}

std::string TStringProperty::GetValue()
{
    return GetStrValue();
}

// A text that is no UTF-8 is refused before it is stored: the form file
// could not keep it as it is, so it would read back as other characters.
void TStringProperty::SetValue(const std::string& value)
{
    const size_t invalid = vcl::FindInvalidUtf8(value);
    if (invalid != std::string::npos)
        throw vcl::EConvertError(vcl::Format(
            "The text is not valid UTF-8: the byte $%.2X at position %d starts no character",
            { static_cast<int32_t>(static_cast<unsigned char>(value[invalid])), static_cast<int32_t>(invalid + 1) }));
    SetStrValue(value);
}

bool TMethodProperty::AllEqual()
{
    // Handlers are compared by name, read from each component through its own property entry.
    return AllValuesEqual([this](int32_t i) {
        const TInstProp& entry = PropList()[static_cast<size_t>(i)];
        return GetMethodProp(entry.Instance, entry.PropInfo).HandlerName();
    });
}

std::string TMethodProperty::GetValue()
{
    // The first component speaks for the selection; AllEqual tells whether the others agree.
    const TInstProp& entry = PropList().front();
    return GetMethodProp(entry.Instance, entry.PropInfo).HandlerName();
}

void TMethodProperty::SetValue(const std::string& value)
{
    const std::string name = Trim(value);
    // An empty name, including one that was only blanks, passes this test and clears the event.
    if (!name.empty() && !IsIdentifier(name))
        throw EPropertyError("'" + MessageExcerpt(name) + "' is not a valid method name");
    bool changed = false;
    for (const TInstProp& entry : PropList()) {
        // Components that already have this handler are skipped, so entering the same name again
        // does not mark the design as modified.
        if (GetMethodProp(entry.Instance, entry.PropInfo).HandlerName() == name)
            continue;
        TMethod handler;
        handler.Name = name;
        SetMethodProp(entry.Instance, entry.PropInfo, handler);
        changed = true;
    }
    if (changed)
        Modified();
}

bool TVariantProperty::AllEqual()
{
    return AllValuesEqual([this](int32_t i) { return GetVarValueAt(i); });
}

std::string TVariantProperty::GetValue()
{
    const Variant value = GetVarValue();
    // Null is handled first, so that it shows as a word and is not converted to text.
    return value.IsNull() ? "Null" : value.AsString();
}

// The text is stored as a string variant.
void TVariantProperty::SetValue(const std::string& value)
{
    SetVarValue(Variant(value));
}

// ---- Sets ----------------------------------------------------------------------

TSetElementProperty::TSetElementProperty(TPropertyEditor* parent, int32_t element)
    : TNestedProperty(parent)
    , FElement(element)
{
    // The element serves as a shift count on 32-bit values, where a negative count or one above 31
    // is undefined in C++.
    if (element < 0 || element > 31)
        throw ERangeError();
}

bool TSetElementProperty::AllEqual()
{
    // Only this element's bit is compared: the sets 5 (binary 101) and 4 (binary 100) agree on
    // element 2 but differ on element 0.
    return AllValuesEqual(
        [this](int32_t i) { return ((static_cast<uint32_t>(GetOrdValueAt(i)) >> FElement) & 1) != 0; });
}

TPropertyAttributes TSetElementProperty::GetAttributes()
{
    return TNestedProperty::GetAttributes() | paValueList | paSortList;
}

std::string TSetElementProperty::GetName()
{
    // The row has its parent's set type as its property type, so the element's name must come from
    // the set's element type.
    return GetEnumName(GetTypeData(GetPropType())->CompType, FElement);
}

std::string TSetElementProperty::GetValue()
{
    return BooleanIdents()[(static_cast<uint32_t>(GetOrdValue()) >> FElement) & 1];
}

void TSetElementProperty::GetValues(const TGetStrProc& proc)
{
    ListBooleanIdents(proc);
}

// Each selected component keeps its own other elements.
void TSetElementProperty::SetValue(const std::string& value)
{
    const uint32_t bit = uint32_t { 1 } << FElement;
    // Parsed before any component is touched, so a bad word cannot leave the selection half
    // changed.
    const bool include = ParseBoolean(value);
    // The new value is worked out from each component's current one. For element 1, True turns 5
    // (binary 101) into 7 (binary 111), and False turns 7 back into 5.
    ChangeOrdValues([bit, include](int32_t current) {
        const uint32_t bits = static_cast<uint32_t>(current);
        return static_cast<int32_t>(include ? bits | bit : bits & ~bit);
    });
}

TPropertyAttributes TSetProperty::GetAttributes()
{
    // The set's text is for display; its elements are changed through the sub-property rows.
    return TOrdinalProperty::GetAttributes() | paSubProperties | paReadOnly;
}

void TSetProperty::GetProperties(const TGetPropEditProc& proc)
{
    const TTypeData& data = *GetTypeData(SetElementType(*this));
    // SetElementType has limited the bounds to 0 to 31, so each element passes the row
    // constructor's check.
    for (int32_t element = data.MinValue; element <= data.MaxValue; ++element)
        proc(std::make_unique<TSetElementProperty>(this, element));
}

std::string TSetProperty::GetValue()
{
    return SetToString(GetPropType(), static_cast<TSetValue>(GetOrdValue()));
}

// ---- Objects ---------------------------------------------------------------------

TPropertyAttributes TClassProperty::GetAttributes()
{
    return TPropertyEditor::GetAttributes() | paSubProperties | paReadOnly;
}

// The rows of the objects' common published properties; none while any
// selected component holds no object.
void TClassProperty::GetProperties(const TGetPropEditProc& proc)
{
    std::vector<TPersistent*> objects;
    for (int32_t i = 0; i < PropCount(); ++i) {
        TObject* object = GetObjectValueAt(i);
        if (!object || !object->Is<TPersistent>())
            return;
        objects.push_back(static_cast<TPersistent*>(object));
    }
    // The objects now act as the selection, so class properties inside them expand in the same
    // way. The pointer version is called because an editor may have no designer.
    detail::MakePropertyEditors(Designer(), objects, proc);
}

// The object's class in parentheses; empty when there is no object.
std::string TClassProperty::GetValue()
{
    TObject* object = GetObjectValue();
    // This is the class of the object actually held, which may be a descendant of the property's
    // declared class.
    return object ? "(" + object->ClassName() + ")" : std::string();
}

void TFontProperty::Edit()
{
    // Without a designer, or where it forbids dialogs, Edit quietly does nothing.
    if (!Designer() || !Designer()->MayOpenDialog())
        return;
    TObject* current = GetObjectValue();
    if (!current || !current->Is<TFont>())
        return;
    // The dialog changes a copy, so cancelling leaves the property's font alone. The copy dies on
    // return, so SetObjectValue must take over its content and not its address.
    TFont font;
    font.Assign(static_cast<TFont&>(*current));
    if (ExecuteFontDialog(font))
        SetObjectValue(&font);
}

TPropertyAttributes TFontProperty::GetAttributes()
{
    return TClassProperty::GetAttributes() | paDialog;
}

// ---- Colours and dates -----------------------------------------------------------

void TColorProperty::Edit()
{
    if (!Designer() || !Designer()->MayOpenDialog())
        return;
    TColor color = GetOrdValue();
    // The local colour is written back only when the dialog is accepted.
    if (ExecuteColorDialog(color))
        SetOrdValue(color);
}

TPropertyAttributes TColorProperty::GetAttributes()
{
    // paSortList is not added here, unlike for enumerations.
    return TIntegerProperty::GetAttributes() | paDialog | paValueList;
}

std::string TColorProperty::GetValue()
{
    return ColorToString(GetOrdValue());
}

void TColorProperty::GetValues(const TGetStrProc& proc)
{
    GetColorValues(proc);
}

void TColorProperty::SetValue(const std::string& value)
{
    SetOrdValue(StringToColor(value));
}

namespace {

// The swatch is as high as the text line and square; the text begins a
// few pixels after it.
int32_t SwatchSide(const TRect& rect)
{
    // Leaves two pixels above and below: a row 16 high gets a swatch of 12. A row of 4 or less
    // gives 0, which means no swatch.
    return std::max(CheckedSub(CheckedSub(rect.Bottom, rect.Top), 4), 0);
}

void DrawColorValue(TCanvas& canvas, const TRect& rect, std::optional<TColor> color, const std::string& text)
{
    const int32_t side = color ? SwatchSide(rect) : 0;
    // With Left 0 and a side of 12 the swatch covers 2 to 14 and the text begins at 18, a gap of
    // 4. Without a swatch the text begins at 1.
    const int32_t textLeft = side > 0 ? CheckedAdd(rect.Left, CheckedAdd(side, 6)) : CheckedAdd(rect.Left, 1);
    // The text goes first because TextRect is given the whole cell and may fill it, which would
    // cover a swatch already drawn.
    canvas.TextRect(rect, textLeft, CheckedAdd(rect.Top, 1), text);
    if (side <= 0)
        return;
    // The canvas belongs to the caller, so its brush is saved here and put back at the end.
    const TBrushStyle style = canvas.Brush().GetStyle();
    const TColor brush = canvas.Brush().GetColor();
    const int32_t left = CheckedAdd(rect.Left, 2);
    const int32_t top = CheckedAdd(rect.Top, 2);
    const TRect swatch = Rect(left, top, CheckedAdd(left, side), CheckedAdd(top, side));
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(*color);
    canvas.FillRect(swatch);
    // Framed in the text's colour, so that a colour like the cell's shows.
    canvas.Brush().SetColor(canvas.Font().GetColor());
    canvas.FrameRect(swatch);
    canvas.Brush().SetColor(brush);
    // The style is restored after the colour, since in the VCL setting a colour can turn a clear
    // brush solid.
    canvas.Brush().SetStyle(style);
}

}

void TColorProperty::ListMeasureWidth(const std::string& value, TCanvas& canvas, int32_t& width)
{
    // Adds to the width passed in, making room for a swatch about as wide as the text is high: a
    // text height of 13 adds 17.
    width = CheckedAdd(width, CheckedAdd(canvas.TextHeight(value), 4));
}

void TColorProperty::ListDrawValue(const std::string& value, TCanvas& canvas, const TRect& rect, bool)
{
    // An entry that names no colour is drawn as its text alone.
    std::optional<TColor> color;
    // The failed conversion is swallowed so that one odd entry does not stop the list from
    // drawing; `color` then stays empty.
    try {
        color = StringToColor(value);
    } catch (const Exception&) {
    }
    DrawColorValue(canvas, rect, color, value);
}

void TColorProperty::PropDrawValue(TCanvas& canvas, const TRect& rect, bool)
{
    // A mixed selection gets neither swatch nor text, but the cell is still drawn, with an empty
    // string.
    const bool allEqual = AllEqual();
    DrawColorValue(canvas, rect, allEqual ? std::optional<TColor>(GetOrdValue()) : std::nullopt,
        allEqual ? GetValue() : std::string());
}

bool TDateTimeProperty::AllEqual()
{
    // Stored numbers are compared, not texts, so two moments that display alike can still count as
    // different.
    return AllValuesEqual([this](int32_t i) { return GetFloatValueAt(i); });
}

std::string TDateTimeProperty::GetValue()
{
    return DateTimeToStr(static_cast<TDateTime>(GetFloatValue()));
}

void TDateTimeProperty::SetValue(const std::string& value)
{
    // An empty text stores 0, which as a TDateTime is midnight on 30 December 1899.
    SetFloatValue(value.empty() ? 0 : StrToDateTime(value));
}

bool TDateProperty::AllEqual()
{
    // The time of day counts too: the same date at noon and at midnight is not equal, though
    // GetValue shows the same text.
    return AllValuesEqual([this](int32_t i) { return GetFloatValueAt(i); });
}

std::string TDateProperty::GetValue()
{
    return DateToStr(static_cast<TDateTime>(GetFloatValue()));
}

void TDateProperty::SetValue(const std::string& value)
{
    // The whole number is replaced, not just its date part, and an empty text stores 0.
    SetFloatValue(value.empty() ? 0 : StrToDate(value));
}

bool TTimeProperty::AllEqual()
{
    // The date counts as well: 45000.5 and 45001.5 are both noon but differ here.
    return AllValuesEqual([this](int32_t i) { return GetFloatValueAt(i); });
}

std::string TTimeProperty::GetValue()
{
    return TimeToStr(static_cast<TDateTime>(GetFloatValue()));
}

void TTimeProperty::SetValue(const std::string& value)
{
    // The whole value is replaced, day included; an empty text stores 0, which is midnight.
    SetFloatValue(value.empty() ? 0 : StrToTime(value));
}

}
