// The drawing tools: font, brush and pen, each telling its owner when a
// value really changes.

#include "Graphics.h"

#include <limits>

namespace vcl {

namespace {

// -(value * mul / div) rounded to the nearest integer, halves away from
// zero, without overflow; ERangeError when the result does not fit 32 bits.
int32_t NegatedScale(int32_t value, int32_t mul, int32_t div)
{
    // The product is taken in 64 bits and rounded as a magnitude, because integer division cuts
    // towards zero. Height -11 to points: -11 * 72 = -792, (792 + 48) / 96 = 8, and the sign flips
    // to give 8.
    const int64_t product = int64_t { value } * mul;
    const int64_t magnitude = ((product < 0 ? -product : product) + div / 2) / div;
    const int64_t result = product < 0 ? magnitude : -magnitude;
    // Reachable when points become pixels, since that enlarges the value: a size of 2000000000
    // would need a height beyond 32 bits.
    if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max())
        throw ERangeError();
    return static_cast<int32_t>(result);
}

constexpr int32_t PixelsPerInch = 96;
constexpr int32_t PointsPerInch = 72;

}

PTypeInfo TypeInfo_TFontStyle()
{
    // The names stand in the order of the enum's ordinal values, which are also the bit numbers in
    // a style set; reordering them would change the meaning of stored styles. The static keeps the
    // returned pointer valid after the call.
    static const TTypeInfo info = MakeEnumType("TFontStyle", { "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut" });
    return &info;
}

PTypeInfo TypeInfo_TFontStyles()
{
    static const TTypeInfo info = MakeSetType("TFontStyles", TypeInfo_TFontStyle());
    return &info;
}

// ---- TGraphicsObject ------------------------------------------------------

VCL_CLASS_INFO(TGraphicsObject, TPersistent)

void TGraphicsObject::Changed()
{
    // An object nobody listens to has an empty function, and calling that would throw.
    if (FOnChange)
        FOnChange();
}

// ---- TFont ----------------------------------------------------------------

namespace {

struct TCharsetName {
    int32_t Value;
    const char* Name;
};

// Both directions search this table, so a name added here can be written and read at once. Each
// value and each name must occur once, as the first match wins.
constexpr TCharsetName CharsetNames[] = { { 0, "ANSI_CHARSET" }, { 1, "DEFAULT_CHARSET" }, { 2, "SYMBOL_CHARSET" },
    { 77, "MAC_CHARSET" }, { 128, "SHIFTJIS_CHARSET" }, { 129, "HANGEUL_CHARSET" }, { 130, "JOHAB_CHARSET" },
    { 134, "GB2312_CHARSET" }, { 136, "CHINESEBIG5_CHARSET" }, { 161, "GREEK_CHARSET" }, { 162, "TURKISH_CHARSET" },
    { 163, "VIETNAMESE_CHARSET" }, { 177, "HEBREW_CHARSET" }, { 178, "ARABIC_CHARSET" }, { 186, "BALTIC_CHARSET" },
    { 204, "RUSSIAN_CHARSET" }, { 222, "THAI_CHARSET" }, { 238, "EASTEUROPE_CHARSET" }, { 255, "OEM_CHARSET" } };

bool CharsetToIdent(int32_t value, std::string& ident)
{
    for (const TCharsetName& charset : CharsetNames) {
        if (charset.Value == value) {
            ident = charset.Name;
            return true;
        }
    }
    // A value without a name, such as 5, leaves ident untouched; false reports that there is none.
    return false;
}

bool IdentToCharset(const std::string& ident, int32_t& value)
{
    for (const TCharsetName& charset : CharsetNames) {
        // Case is ignored when reading, while CharsetToIdent gives the spelling in the table.
        if (SameText(ident, charset.Name)) {
            value = charset.Value;
            return true;
        }
    }
    return false;
}

}

PTypeInfo TypeInfo_TFontCharset()
{
    // Built in a lambda because the two converters must be set before the result becomes const.
    static const TTypeInfo info = [] {
        TTypeInfo result = MakeIntegerType("TFontCharset", TOrdType::otUByte, 0, 255);
        result.Data.IdentToInt = &IdentToCharset;
        result.Data.IntToIdent = &CharsetToIdent;
        return result;
    }();
    return &info;
}

void TFont::SetCharset(TFontCharset charset)
{
    Update(FCharset, charset);
}

const TClassInfo& TFont::StaticClass()
{
    // NotStored applies to the property added just before it, Size, so it must stay right behind
    // that entry. Storing Size could change the font: height -14 reads as size 11, and setting
    // size 11 gives height -15.
    static const auto info = TClassBuilder<TFont>("TFont", &TGraphicsObject::StaticClass())
                                 .Accessors("Charset", TypeInfo_TFontCharset(), &TFont::GetCharset, &TFont::SetCharset)
                                 .Accessors("Color", TypeInfo_TColor(), &TFont::GetColor, &TFont::SetColor)
                                 .Accessors("Height", TypeInfo_Integer(), &TFont::GetHeight, &TFont::SetHeight)
                                 .Accessors("Name", TypeInfo_String(), &TFont::GetName, &TFont::SetName)
                                 .Accessors("Size", TypeInfo_Integer(), &TFont::GetSize, &TFont::SetSize)
                                 .NotStored()
                                 .Accessors("Style", TypeInfo_TFontStyles(), &TFont::GetStyle, &TFont::SetStyle)
                                 .Build();
    return *info;
}

void TFont::Assign(const TPersistent& source)
{
    // For a source of another class the base class decides what happens.
    if (!source.Is<TFont>()) {
        TGraphicsObject::Assign(source);
        return;
    }
    const auto& font = static_cast<const TFont&>(source);
    // The fields are compared together and copied directly instead of through the setters, so the
    // owner hears of one change however many fields differ, and of none when the fonts are equal.
    // The change handler is not copied: each font keeps its own owner.
    if (FName == font.FName && FHeight == font.FHeight && FColor == font.FColor && FStyle == font.FStyle
        && FCharset == font.FCharset)
        return;
    FCharset = font.FCharset;
    FName = font.FName;
    FHeight = font.FHeight;
    FColor = font.FColor;
    FStyle = font.FStyle;
    Changed();
}

void TFont::SetName(const std::string& name)
{
    Update(FName, name);
}

int32_t TFont::GetSize() const
{
    // The sign flips both ways: height -16 gives size 12, and a positive height of 16 gives size
    // -12.
    return NegatedScale(FHeight, PointsPerInch, PixelsPerInch);
}

void TFont::SetSize(int32_t size)
{
    // Size has no field of its own. Going through SetHeight means that a size which rounds to the
    // current height changes nothing and tells nobody: size 8 gives (768 + 36) / 72 = 11, so
    // height -11.
    SetHeight(NegatedScale(size, PixelsPerInch, PointsPerInch));
}

void TFont::SetHeight(int32_t height)
{
    Update(FHeight, height);
}

void TFont::SetColor(TColor color)
{
    Update(FColor, color);
}

void TFont::SetStyle(TFontStyles style)
{
    Update(FStyle, style);
}

// ---- TBrush ---------------------------------------------------------------

const TClassInfo& TBrush::StaticClass()
{
    // Color is the one property published here; the style can be reached from code but has no
    // entry in the class information.
    static const auto info = TClassBuilder<TBrush>("TBrush", &TGraphicsObject::StaticClass())
                                 .Accessors("Color", TypeInfo_TColor(), &TBrush::GetColor, &TBrush::SetColor)
                                 .Build();
    return *info;
}

void TBrush::Assign(const TPersistent& source)
{
    if (!source.Is<TBrush>()) {
        TGraphicsObject::Assign(source);
        return;
    }
    const auto& brush = static_cast<const TBrush&>(source);
    // The style is compared and copied too, although it is not published, so an assigned brush
    // also takes over bsClear.
    if (FColor == brush.FColor && FStyle == brush.FStyle)
        return;
    FColor = brush.FColor;
    FStyle = brush.FStyle;
    Changed();
}

void TBrush::SetColor(TColor color)
{
    Update(FColor, color);
}

void TBrush::SetStyle(TBrushStyle style)
{
    Update(FStyle, style);
}

// ---- TPen -----------------------------------------------------------------

const TClassInfo& TPen::StaticClass()
{
    // The accessors go through the setters, so a value set by property name tells the owner just
    // as a direct call does.
    static const auto info = TClassBuilder<TPen>("TPen", &TGraphicsObject::StaticClass())
                                 .Accessors("Color", TypeInfo_TColor(), &TPen::GetColor, &TPen::SetColor)
                                 .Accessors("Width", TypeInfo_Integer(), &TPen::GetWidth, &TPen::SetWidth)
                                 .Build();
    return *info;
}

void TPen::Assign(const TPersistent& source)
{
    if (!source.Is<TPen>()) {
        TGraphicsObject::Assign(source);
        return;
    }
    const auto& pen = static_cast<const TPen&>(source);
    // Assigning a pen to itself or to an equal one ends here without a notification.
    if (FColor == pen.FColor && FWidth == pen.FWidth)
        return;
    FColor = pen.FColor;
    FWidth = pen.FWidth;
    // Called once both fields are in place, so the handler does not see a new colour with the old
    // width.
    Changed();
}

void TPen::SetColor(TColor color)
{
    Update(FColor, color);
}

void TPen::SetWidth(int32_t width)
{
    Update(FWidth, width);
}

}
