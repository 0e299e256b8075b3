#pragma once

// Colours, fonts, pens and brushes, bitmaps and the canvas that draws on
// them, over QPainter and QImage. Callers never see Qt.

#include "Classes.h"
#include "BinaryProperties.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

// A colour: $00BBGGRR for a plain RGB colour; with the high bit set, a
// system colour whose low byte is its index.
using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor SystemColor(int index)
{
    return static_cast<TColor>(0x80000000u | static_cast<uint32_t>(index));
}
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

// The RGB value a colour stands for now: system colours through the
// application's current palette (an unknown index gives black); clNone as
// white and clDefault as black (their low three bytes); every other value
// as itself.
int32_t ColorToRGB(TColor color);
// A name ("clBtnFace") where the colour has one, else "$00BBGGRR".
std::string ColorToString(TColor color);
// A name or a number (decimal or "$" hexadecimal); EConvertError otherwise.
TColor StringToColor(const std::string& text);
bool ColorToIdent(int32_t color, std::string& ident);
bool IdentToColor(const std::string& ident, int32_t& color);
// Calls `proc` with every colour name, clBlack first.
void GetColorValues(const std::function<void(const std::string&)>& proc);

PTypeInfo TypeInfo_TColor();

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    // Computed without overflow; a difference beyond 32 bits wraps.
    int32_t Width() const { return static_cast<int32_t>(int64_t { Right } - Left); }
    int32_t Height() const { return static_cast<int32_t>(int64_t { Bottom } - Top); }
    bool operator==(const TRect&) const = default;
};

constexpr TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return { left, top, right, bottom };
}
constexpr TPoint Point(int32_t x, int32_t y)
{
    return { x, y };
}

enum class TFontStyle : uint8_t { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };
// Bit n for the style with ordinal value n.
using TFontStyles = TSetValue;
constexpr TFontStyles FontStyleBit(TFontStyle style)
{
    return TFontStyles { 1 } << static_cast<uint8_t>(style);
}

PTypeInfo TypeInfo_TFontStyle();
PTypeInfo TypeInfo_TFontStyles();

// The character set a font's glyphs are picked from: a byte, written by
// its name where it has one (ANSI_CHARSET 0, DEFAULT_CHARSET 1, ...).
using TFontCharset = uint8_t;
constexpr TFontCharset DEFAULT_CHARSET = 1;
PTypeInfo TypeInfo_TFontCharset();

// Base of the drawing tools: tells its owner when it changes.
class TGraphicsObject : public TPersistent {
public:
    VCL_CLASS(TGraphicsObject)
    void SetOnChange(std::function<void()> onChange) { FOnChange = std::move(onChange); }

protected:
    void Changed();
    // Stores the value and tells the owner, only when it differs.
    template<typename T, typename V>
    void Update(T& field, const V& value)
    {
        if (field == value)
            return;
        field = value;
        Changed();
    }

private:
    std::function<void()> FOnChange;
};

// Published: Charset, Color, Height, Name, Size, Style. Size is in points at 96
// pixels per inch, Height in pixels (negative: character height); setting
// either changes the other. A form stores Height alone, since Size is
// Height rounded to whole points.
class TFont : public TGraphicsObject {
public:
    VCL_CLASS(TFont)
    TFont() = default;

    void Assign(const TPersistent& source) override;

    const std::string& GetName() const { return FName; }
    void SetName(const std::string& name);
    int32_t GetSize() const;
    void SetSize(int32_t size);
    int32_t GetHeight() const { return FHeight; }
    void SetHeight(int32_t height);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor color);
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TFontCharset GetCharset() const { return FCharset; }
    void SetCharset(TFontCharset charset);

private:
    TFontCharset FCharset = DEFAULT_CHARSET;
    std::string FName = "MS Sans Serif";
    int32_t FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle = 0;
};

enum class TBrushStyle : uint8_t { bsSolid, bsClear };

class TBrush : public TGraphicsObject {
public:
    VCL_CLASS(TBrush)
    void Assign(const TPersistent& source) override;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor color);
    TBrushStyle GetStyle() const { return FStyle; }
    void SetStyle(TBrushStyle style);

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = TBrushStyle::bsSolid;
};

class TPen : public TGraphicsObject {
public:
    VCL_CLASS(TPen)
    void Assign(const TPersistent& source) override;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor color);
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t width);

private:
    TColor FColor = clBlack;
    int32_t FWidth = 1;
};

class TCanvas;
class TStream;
struct TCanvasSurface;
struct TCanvasTextCache;
struct TScaledImage;

// Anything that can be drawn on a canvas, read from and written to its
// file format, and stored in a form as binary data named "Data".
class TGraphic : public TPersistent, public IBinaryProperties {
public:
    VCL_CLASS(TGraphic)
    TGraphic();
    ~TGraphic() override;

    virtual bool Empty() const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;

    // The rest of the stream is the graphic's file; no bytes give an empty
    // graphic. EInvalidGraphic when the bytes are no such image: the
    // graphic keeps what it held then.
    void LoadFromStream(TStream& stream);
    // An empty graphic writes no bytes.
    void SaveToStream(TStream& stream) const;
    // EInvalidGraphic naming the file when it cannot be read or is no such
    // image; the graphic keeps what it held then.
    virtual void LoadFromFile(const std::string& fileName);
    // Replaces the file only once the whole image is written; EWriteError
    // when it cannot be, EInvalidGraphic for an empty graphic.
    virtual void SaveToFile(const std::string& fileName) const;

    // Called after every change of the graphic made through its own
    // operations (drawing on a bitmap's canvas is not one).
    void SetOnChange(std::function<void()> onChange) { FOnChange = std::move(onChange); }

    bool ReadBinaryProperty(const std::string& name, const std::vector<uint8_t>& data) override;
    void WriteBinaryProperties(const TBinaryWriter& write) const override;

protected:
    friend class TCanvas;
    // Reads a file once and hands its bytes to the class they ask for.
    friend std::unique_ptr<TGraphic> LoadGraphicFile(const std::string& fileName, const TClassInfo* graphicClass);
    // Draws the graphic scaled into `rect` of the canvas.
    virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;
    // Decodes the graphic's file; `source` says in errors where it came from.
    virtual void ReadData(const std::vector<uint8_t>& data, const std::string& source) = 0;
    // The graphic's file; nothing for an empty graphic.
    virtual std::vector<uint8_t> WriteData() const = 0;
    // Drops the scaled copy and tells the owner.
    void Changed();
    // The copy of the pixels scaled to the last size drawn, kept until the
    // graphic changes or is drawn at another size.
    TScaledImage& ScaledCopy() const;

private:
    std::function<void()> FOnChange;
    mutable std::unique_ptr<TScaledImage> FScaled;
};

// A bitmap over an image of 32-bit pixels; new bitmaps are empty (0 x 0).
class TBitmap : public TGraphic {
public:
    VCL_CLASS(TBitmap)
    TBitmap();
    ~TBitmap() override;

    bool Empty() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    // Resizing keeps the pixels that still fit and fills new ones white;
    // EInvalidGraphic for a negative side, a side beyond 32767 pixels or
    // more than 2^26 pixels in all.
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);

    // Non-zero while the bitmap has an image; 0 when it is empty.
    uintptr_t GetHandle() const;
    // Takes over the image of a handle from the system's image table
    // (LoadImageA); 0 empties the bitmap. EInvalidGraphic for a handle the
    // table does not hold; the bitmap is unchanged then.
    void SetHandle(uintptr_t handle);

    TCanvas& Canvas();

    // The pixel as $00BBGGRR; -1 outside the bitmap. SetPixel ignores
    // points outside the bitmap.
    TColor GetPixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, TColor color);

    // In the format the file's extension names (".png", ".jpg"), else as
    // BMP. EWriteError when the file cannot be written, EInvalidGraphic for
    // an empty bitmap.
    void SaveToFile(const std::string& fileName) const override;

    // Another bitmap's pixels, or any other graphic drawn on white.
    void Assign(const TPersistent& source) override;

protected:
    void Draw(TCanvas& canvas, const TRect& rect) const override;
    // Reads any image format; writes BMP.
    void ReadData(const std::vector<uint8_t>& data, const std::string& source) override;
    std::vector<uint8_t> WriteData() const override;

private:
    friend class TCanvas;
    friend struct TCanvasSurface;
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

// Draws on a bitmap (or, through the forms layer, on a widget). Brush,
// Font and Pen are the tools of the next drawing call.
class TCanvas : public TPersistent {
public:
    VCL_CLASS(TCanvas)
    explicit TCanvas(std::unique_ptr<TCanvasSurface> surface);
    // A canvas that keeps its fonts and laid-out texts in `texts`, which
    // other canvases may share.
    TCanvas(std::unique_ptr<TCanvasSurface> surface, std::shared_ptr<TCanvasTextCache> texts);
    ~TCanvas() override;

    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }
    TPen& Pen() { return FPen; }

    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void MoveTo(int32_t x, int32_t y);
    // A line with the pen from the pen position to (x, y), the end point
    // left out; the pen position moves there.
    void LineTo(int32_t x, int32_t y);
    TPoint GetPenPos() const { return FPenPos; }
    // The text with its top-left corner at (x, y), clipped to `rect`; the
    // whole rectangle is painted with the brush first unless it is clear.
    void TextRect(const TRect& rect, int32_t x, int32_t y, const std::string& text);
    void TextOut(int32_t x, int32_t y, const std::string& text);
    int32_t TextWidth(const std::string& text);
    int32_t TextHeight(const std::string& text);
    // The graphic unscaled with its top-left corner at (x, y).
    void Draw(int32_t x, int32_t y, const TGraphic& graphic);
    void StretchDraw(const TRect& rect, const TGraphic& graphic);
    // Copies `source` of the other canvas into `dest`, scaled when the
    // sizes differ; pixels outside this canvas are dropped.
    void CopyRect(const TRect& dest, TCanvas& sourceCanvas, const TRect& source);

private:
    friend class TBitmap;
    friend class TCanvasPass;
    // Only the class library reaches the surface, through
    // TCanvasSurface::Of: no caller of a canvas sees Qt.
    friend struct TCanvasSurface;
    // A bitmap's canvas, whose surface is made on its first drawing call:
    // copies between bitmaps that have no pixels yet wait with them.
    explicit TCanvas(TBitmap& bitmap);
    TCanvasSurface& Surface();
    TBitmap* FBitmap = nullptr;
    std::unique_ptr<TCanvasSurface> FSurface;
    // The Qt fonts of recently used class-library fonts, their metrics and
    // the laid-out texts drawn with them; made on the first call that
    // measures or writes text.
    std::shared_ptr<TCanvasTextCache> FTextCache;
    TCanvasTextCache& Texts();
    TBrush FBrush;
    TFont FFont;
    TPen FPen;
    TPoint FPenPos;
};

// One drawing pass over a canvas (a row, a list entry, a whole grid): the
// drawing calls made while it lives share one painter where the surface
// would otherwise open one per call. Passes nest.
class TCanvasPass {
public:
    explicit TCanvasPass(TCanvas& canvas);
    ~TCanvasPass();
    TCanvasPass(const TCanvasPass&) = delete;
    TCanvasPass& operator=(const TCanvasPass&) = delete;

private:
    TCanvas& FCanvas;
};

// The system's image table behind LoadImageA: the predefined check-box
// bitmap (a grid of 4 x 3 cells drawn by the current style) is resource
// 32759. Gives 0 and sets the last error for anything it cannot give.
constexpr uint32_t OBM_CHECKBOXES = 32759;
constexpr uint32_t IMAGE_BITMAP = 0;
constexpr uint32_t LR_DEFAULTSIZE = 0x40;
constexpr uint32_t LR_LOADMAP3DCOLORS = 0x1000;
constexpr uint32_t LR_CREATEDIBSECTION = 0x2000;
constexpr uint32_t LR_SHARED = 0x8000;
uintptr_t LoadImageA(uintptr_t instance, uintptr_t resource, uint32_t type, int32_t cx, int32_t cy, uint32_t flags);

// Frees an object and clears the variable that held it.
template<typename T>
void FreeAndNil(std::unique_ptr<T>& object)
{
    object.reset();
}

}
