/*
 * Draws Boolean values and set membership as a check box followed by the value's text, in the rows
 * and drop-down lists of property editors. Initialization cuts two glyphs out of the system's
 * check-box bitmap into unit-wide bitmaps; drawing and measuring reach them through Glyph, so the
 * unit must be started first. The PropDrawValue overrides decide the check mark from the value's
 * text, while the set editor's list decides it from the bits of the set's ordinal value. A
 * TSetPropertyEx must be initialised before its elements can be listed, drawn or switched.
 */
#include "units/BoolProp.h"

#include "common/UnitCounter.h"
#include "platform/Checked.h"
#include "platform/Exceptions.h"
#include "platform/TypInfo.h"

#include <cstdint>
#include <memory>

namespace BoolProp {

using vcl::CheckedAdd;

namespace {

int32_t InitCount = 0;
std::unique_ptr<vcl::TBitmap> UncheckedGlyphObject;
std::unique_ptr<vcl::TBitmap> CheckedGlyphObject;

// The highest bit of a 32-bit set value. Elements become shift counts, and shifting a uint32_t by
// 32 or more is undefined.
constexpr int32_t MaxElement = 31;

// Cuts the glyph pair out of the system's check-box bitmap: the cells in
// columns 0 and 1 of row 0, less their last pixel column and row.
void LoadCheckGlyphs()
{
    CheckedGlyphObject = std::make_unique<vcl::TBitmap>();
    UncheckedGlyphObject = std::make_unique<vcl::TBitmap>();
    const auto source = std::make_unique<vcl::TBitmap>();

    const uintptr_t handle = vcl::LoadImageA(0, vcl::OBM_CHECKBOXES, vcl::IMAGE_BITMAP, 0, 0,
        vcl::LR_SHARED | vcl::LR_CREATEDIBSECTION | vcl::LR_LOADMAP3DCOLORS | vcl::LR_DEFAULTSIZE);
    // Taking the handle over must not lose the loader's error code.
    const uint32_t loadError = vcl::GetLastError();
    source->SetHandle(handle);
    if (source->GetHandle() == 0) {
        vcl::SetLastError(loadError);
        vcl::RaiseLastWin32Error();
    }

    // The bitmap is a grid of four columns by three rows: 52 by 39 pixels give cells of 13 by 13
    // and glyphs of 12 by 12.
    const int32_t cellWidth = vcl::CheckedDiv(source->GetWidth(), 4);
    const int32_t cellHeight = vcl::CheckedDiv(source->GetHeight(), 3);
    const vcl::TRect cell = vcl::Rect(0, 0, cellWidth, cellHeight);

    // The glyph is one pixel smaller than the cell each way, but the copy keeps the full cell on
    // both sides. That avoids scaling, and the cell's last column and row simply fall outside the
    // glyph.
    UncheckedGlyphObject->SetHeight(vcl::CheckedSub(cellHeight, 1));
    UncheckedGlyphObject->SetWidth(vcl::CheckedSub(cellWidth, 1));
    UncheckedGlyphObject->Canvas().CopyRect(cell, source->Canvas(), cell);

    CheckedGlyphObject->SetHeight(UncheckedGlyphObject->GetHeight());
    CheckedGlyphObject->SetWidth(UncheckedGlyphObject->GetWidth());
    // With 13-pixel cells this reads x from 13 up to, but not including, 26 and puts it at the
    // glyph's left edge.
    CheckedGlyphObject->Canvas().CopyRect(
        cell, source->Canvas(), vcl::Rect(cellWidth, 0, vcl::CheckedMul(cellWidth, 2), cellHeight));
}

// Turns drawing or measuring without loaded glyphs into an exception instead of a null
// dereference.
const vcl::TBitmap& Glyph(const std::unique_ptr<vcl::TBitmap>& glyph)
{
    if (!glyph)
        throw vcl::Exception("Internal error: the check-box glyphs are not loaded");
    return *glyph;
}

// The glyph one pixel inside the rectangle's top-left corner, the text
// after it with a one-pixel gap, drawn in one pass; the text's call fills
// the rectangle first.
void DrawCheckBox(vcl::TCanvas& canvas, const vcl::TRect& rect, const std::string& text, bool checked)
{
    const vcl::TBitmap& glyph = Glyph(checked ? CheckedGlyphObject : UncheckedGlyphObject);
    // Two pixels are added because one lies before the glyph and one after it. A left edge of 10
    // and a 12-pixel glyph put the glyph at 11 to 22 and the text at 24. Both glyphs have the same
    // width, so the text does not move with the state.
    const int32_t textLeft = CheckedAdd(CheckedAdd(rect.Left, Glyph(CheckedGlyphObject).GetWidth()), 2);
    const int32_t glyphLeft = CheckedAdd(rect.Left, 1);
    const int32_t top = CheckedAdd(rect.Top, 1);
    const vcl::TCanvasPass pass(canvas);
    canvas.TextRect(rect, textLeft, top, text);
    canvas.Draw(glyphLeft, top, glyph);
}

// Only the exact false identifier is drawn unchecked.
void DrawCheckBoxValue(vcl::TCanvas& canvas, const vcl::TRect& rect, const std::string& text)
{
    // The comparison is case-sensitive, so empty text or another spelling of false is drawn
    // checked.
    DrawCheckBox(canvas, rect, text, text != vcl::BooleanIdents()[0]);
}

// The lowest and highest element; ERangeError when either lies outside
// the elements a set value can hold.
std::pair<int32_t, int32_t> ElementRange(vcl::PTypeInfo enumType)
{
    const vcl::TTypeData& data = *vcl::GetTypeData(enumType);
    return { vcl::RangeChecked(data.MinValue, 0, MaxElement), vcl::RangeChecked(data.MaxValue, 0, MaxElement) };
}

// The range test comes before the shift, so a negative or too large element is no member rather
// than an undefined shift. In the value 5, binary 101, elements 0 and 2 are members and 1 is not.
bool IsMember(uint32_t setValue, int32_t element)
{
    return element >= 0 && element <= MaxElement && ((setValue >> element) & 1u) != 0;
}

}

VCL_CLASS_INFO(TBooleanPropertyEx, dsgn::TEnumProperty)

void TBooleanPropertyEx::PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected)
{
    DrawCheckBoxValue(canvas, rect, GetValue());
}

VCL_CLASS_INFO(TBoolPropertyEx, dsgn::TBoolProperty)

void TBoolPropertyEx::PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected)
{
    DrawCheckBoxValue(canvas, rect, GetValue());
}

VCL_CLASS_INFO(TSetElementPropertyEx, dsgn::TSetElementProperty)

void TSetElementPropertyEx::PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected)
{
    DrawCheckBoxValue(canvas, rect, GetValue());
}

// ---- TSetPropertyEx ---------------------------------------------------------

VCL_CLASS_INFO(TSetPropertyEx, dsgn::TSetProperty)

void TSetPropertyEx::Initialize()
{
    dsgn::TSetProperty::Initialize();
    const vcl::TTypeData* data = vcl::GetTypeData(GetPropType());
    if (!data || !data->CompType)
        throw vcl::Exception("Internal error: TSetPropertyEx edits set properties only");
    FEnumType = data->CompType;
}

// Members that need the element names or bounds get the type here, so using them too early throws
// instead of passing on a null type.
vcl::PTypeInfo TSetPropertyEx::EnumType() const
{
    if (!FEnumType)
        throw vcl::Exception("Internal error: TSetPropertyEx used before Initialize");
    return FEnumType;
}

dsgn::TPropertyAttributes TSetPropertyEx::GetAttributes()
{
    return dsgn::TSetProperty::GetAttributes() | dsgn::paValueList | dsgn::paSortList;
}

void TSetPropertyEx::GetProperties(const dsgn::TGetPropEditProc& proc)
{
    // The bounds are checked before the first call of proc, so a type reaching beyond element 31
    // yields no rows at all.
    const auto [low, high] = ElementRange(EnumType());
    for (int32_t element = low; element <= high; ++element)
        proc(std::make_unique<TSetElementPropertyEx>(this, element));
}

void TSetPropertyEx::GetValues(const dsgn::TGetStrProc& proc)
{
    const vcl::PTypeInfo enumType = EnumType();
    const auto [low, high] = ElementRange(enumType);
    for (int32_t element = low; element <= high; ++element)
        proc(vcl::GetEnumName(enumType, element));
}

// The text names the element to switch, not the set's new contents. The exclusive or flips that
// one bit: from 5, binary 101, element 1 gives 7 and element 2 gives 1.
void TSetPropertyEx::SetValue(const std::string& value)
{
    const auto current = static_cast<uint32_t>(GetOrdValue());
    const int32_t element = vcl::RangeChecked(vcl::GetEnumValue(EnumType(), value), 0, MaxElement);
    // The bit is flipped in unsigned arithmetic because element 31 is the sign bit; a set holding
    // it is stored as a negative number.
    SetOrdValue(static_cast<int32_t>(current ^ (uint32_t { 1 } << element)));
}

// Adds the same glyph width and two pixels that DrawCheckBox puts before the text, so the two must
// change together. A width of 40 with a 12-pixel glyph becomes 54.
void TSetPropertyEx::ListMeasureWidth(const std::string& value, vcl::TCanvas& canvas, int32_t& width)
{
    width = CheckedAdd(width, CheckedAdd(Glyph(CheckedGlyphObject).GetWidth(), 2));
}

// Only ever raises the height: with a 12-pixel glyph, 10 becomes 12 and 15 stays.
void TSetPropertyEx::ListMeasureHeight(const std::string& value, vcl::TCanvas& canvas, int32_t& height)
{
    const int32_t glyphHeight = Glyph(CheckedGlyphObject).GetHeight();
    if (glyphHeight > height)
        height = glyphHeight;
}

void TSetPropertyEx::ListDrawValue(
    const std::string& value, vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected)
{
    const auto current = static_cast<uint32_t>(GetOrdValue());
    // A name whose element lies outside 0 .. 31 is drawn unchecked here, whereas SetValue throws
    // for it.
    DrawCheckBox(canvas, rect, value, IsMember(current, vcl::GetEnumValue(EnumType(), value)));
}

// ---- The unit ---------------------------------------------------------------

const vcl::TBitmap* UncheckedGlyph()
{
    // The unit keeps ownership, so a caller must not hold the pointer past the balancing
    // Finalization.
    return UncheckedGlyphObject.get();
}
const vcl::TBitmap* CheckedGlyph()
{
    return CheckedGlyphObject.get();
}

void Initialization()
{
    if (Vantor52::StartUnit(InitCount))
        LoadCheckGlyphs();
}

void Finalization()
{
    if (Vantor52::StopUnit(InitCount)) {
        vcl::FreeAndNil(CheckedGlyphObject);
        vcl::FreeAndNil(UncheckedGlyphObject);
    }
}

void Register()
{
    const auto any = std::string();
    dsgn::RegisterPropertyEditor(vcl::TypeInfo_Boolean(), nullptr, any, dsgn::EditorClass<TBooleanPropertyEx>());
    dsgn::RegisterPropertyEditor(vcl::TypeInfo_ByteBool(), nullptr, any, dsgn::EditorClass<TBoolPropertyEx>());
    dsgn::RegisterPropertyEditor(vcl::TypeInfo_WordBool(), nullptr, any, dsgn::EditorClass<TBoolPropertyEx>());
    dsgn::RegisterPropertyEditor(vcl::TypeInfo_LongBool(), nullptr, any, dsgn::EditorClass<TBoolPropertyEx>());
}

}
