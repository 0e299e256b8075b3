// Colour names and the resolution of system colours through the
// application's palette.

#include "DesktopPart.h"
#include "Graphics.h"
#include "GuiStart.h"

#include <array>
#include <limits>
#include <span>

namespace vcl {

namespace {

struct TColorName {
    TColor Value;
    const char* Name;
};

// The order in which GetColorValues lists the names.
constexpr std::array<TColorName, 43> ColorNames { {
    { clBlack, "clBlack" },
    { clMaroon, "clMaroon" },
    { clGreen, "clGreen" },
    { clOlive, "clOlive" },
    { clNavy, "clNavy" },
    { clPurple, "clPurple" },
    { clTeal, "clTeal" },
    { clGray, "clGray" },
    { clSilver, "clSilver" },
    { clRed, "clRed" },
    { clLime, "clLime" },
    { clYellow, "clYellow" },
    { clBlue, "clBlue" },
    { clFuchsia, "clFuchsia" },
    { clAqua, "clAqua" },
    { clWhite, "clWhite" },
    { clScrollBar, "clScrollBar" },
    { clBackground, "clBackground" },
    { clActiveCaption, "clActiveCaption" },
    { clInactiveCaption, "clInactiveCaption" },
    { clMenu, "clMenu" },
    { clWindow, "clWindow" },
    { clWindowFrame, "clWindowFrame" },
    { clMenuText, "clMenuText" },
    { clWindowText, "clWindowText" },
    { clCaptionText, "clCaptionText" },
    { clActiveBorder, "clActiveBorder" },
    { clInactiveBorder, "clInactiveBorder" },
    { clAppWorkSpace, "clAppWorkSpace" },
    { clHighlight, "clHighlight" },
    { clHighlightText, "clHighlightText" },
    { clBtnFace, "clBtnFace" },
    { clBtnShadow, "clBtnShadow" },
    { clGrayText, "clGrayText" },
    { clBtnText, "clBtnText" },
    { clInactiveCaptionText, "clInactiveCaptionText" },
    { clBtnHighlight, "clBtnHighlight" },
    { cl3DDkShadow, "cl3DDkShadow" },
    { cl3DLight, "cl3DLight" },
    { clInfoText, "clInfoText" },
    { clInfoBk, "clInfoBk" },
    { clNone, "clNone" },
    { clDefault, "clDefault" },
} };

// Names that read as a colour but are never written: the first name of a
// value wins when writing.
constexpr std::array<TColorName, 2> ColorAliases { {
    { clLtGray, "clLtGray" },
    { clDkGray, "clDkGray" },
} };

int32_t PaletteColor(uint32_t index)
{
    if (index >= SystemColorCount)
        return 0;
    // The palette is the GUI application's, as its platform and style set it.
    RequireGuiApplication();
    return DesktopPart().SystemColor(index);
}

}

int32_t ColorToRGB(TColor color)
{
    if (color < 0)
        return PaletteColor(static_cast<uint32_t>(color) & 0xFF);
    // The low three bytes of these two, with a clean high byte.
    if (color == clNone)
        return 0xFFFFFF;
    if (color == clDefault)
        return 0x000000;
    return color;
}

bool ColorToIdent(int32_t color, std::string& ident)
{
    for (const TColorName& entry : ColorNames)
        if (entry.Value == color) {
            ident = entry.Name;
            return true;
        }
    return false;
}

bool IdentToColor(const std::string& ident, int32_t& color)
{
    for (std::span<const TColorName> table :
        { std::span<const TColorName>(ColorNames), std::span<const TColorName>(ColorAliases) })
        for (const TColorName& entry : table)
            if (SameText(ident, entry.Name)) {
                color = entry.Value;
                return true;
            }
    return false;
}

std::string ColorToString(TColor color)
{
    std::string ident;
    if (ColorToIdent(color, ident))
        return ident;
    return Format("$%.8x", { static_cast<unsigned>(static_cast<uint32_t>(color)) });
}

TColor StringToColor(const std::string& text)
{
    int32_t color = 0;
    if (IdentToColor(Trim(text), color))
        return color;
    // Colours written as "$80000005" are beyond Integer but are colours:
    // anything that fits 32 bits, signed or not, is accepted.
    int64_t value = 0;
    if (!TryStrToInt64(text, value) || value < std::numeric_limits<int32_t>::min()
        || value > int64_t { std::numeric_limits<uint32_t>::max() })
        throw EConvertError(Format("'%s' is not a valid integer value", { text }));
    return static_cast<TColor>(static_cast<uint32_t>(value));
}

void GetColorValues(const std::function<void(const std::string&)>& proc)
{
    for (const TColorName& entry : ColorNames)
        proc(entry.Name);
}

PTypeInfo TypeInfo_TColor()
{
    static const TTypeInfo info = [] {
        TTypeInfo result = MakeIntegerType(
            "TColor", TOrdType::otSLong, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        result.Data.IdentToInt = &IdentToColor;
        result.Data.IntToIdent = &ColorToIdent;
        return result;
    }();
    return &info;
}

}
