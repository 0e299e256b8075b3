#pragma once

// The graphic controls (splitters, bevels, shapes, images), the buttons
// with glyphs and the grids, as the designer sees them.

#include "ComponentTypes.h"
#include "platform/Controls.h"
#include "platform/Grids.h"
#include "platform/Picture.h"

#include <memory>

namespace vcl {

// Beveled, MinSize, ResizeStyle; OnMoved.
class TSplitter : public TControl {
public:
    VCL_CLASS(TSplitter)
    TNotifyEvent OnMoved;
    TSplitter();

private:
    bool FBeveled = false;
    int32_t FMinSize = 30;
    TResizeStyle FResizeStyle = TResizeStyle::rsPattern;
};

// Shape, Style: a lowered or raised box or line.
class TBevel : public TControl {
public:
    VCL_CLASS(TBevel)
    TBevel();
    TBevelShape GetShape() const { return FShape; }
    TBevelStyle GetStyle() const { return FStyle; }

private:
    TBevelShape FShape = TBevelShape::bsBox;
    TBevelStyle FStyle = TBevelStyle::bsLowered;
};

// Brush, Pen, Shape.
class TShape : public TControl {
public:
    VCL_CLASS(TShape)
    TShape();
    ~TShape() override;
    TBrush* GetBrush() const { return FBrush.get(); }
    TPen* GetPen() const { return FPen.get(); }
    TShapeType GetShape() const { return FShape; }

private:
    std::unique_ptr<TBrush> FBrush = std::make_unique<TBrush>();
    std::unique_ptr<TPen> FPen = std::make_unique<TPen>();
    TShapeType FShape = TShapeType::stRectangle;
};

// Picture, AutoSize, Center, Stretch, Transparent.
class TImage : public TControl {
public:
    VCL_CLASS(TImage)
    TImage();
    ~TImage() override;
    TPicture* GetPicture() const { return FPicture.get(); }
    bool GetStretch() const { return FStretch; }
    bool GetCenter() const { return FCenter; }

private:
    std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
    bool FAutoSize = false;
    bool FCenter = false;
    bool FStretch = false;
    bool FTransparent = false;
};

// Glyph, AllowAllUp, Down, Flat, GroupIndex, Layout, Margin, NumGlyphs,
// Spacing.
class TSpeedButton : public TControl {
public:
    VCL_CLASS(TSpeedButton)
    TSpeedButton();
    ~TSpeedButton() override;
    TBitmap* GetGlyph() const { return FGlyph.get(); }
    bool GetFlat() const { return FFlat; }
    bool GetDown() const { return FDown; }

private:
    std::unique_ptr<TBitmap> FGlyph = std::make_unique<TBitmap>();
    bool FAllowAllUp = false;
    bool FDown = false;
    bool FFlat = false;
    int32_t FGroupIndex = 0;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    int32_t FMargin = -1;
    int32_t FNumGlyphs = 1;
    int32_t FSpacing = 4;
};

// Glyph, Kind, Cancel, Default, Layout, Margin, ModalResult, NumGlyphs,
// Spacing.
class TBitBtn : public TControl {
public:
    VCL_CLASS(TBitBtn)
    TBitBtn();
    ~TBitBtn() override;
    TBitmap* GetGlyph() const { return FGlyph.get(); }

private:
    std::unique_ptr<TBitmap> FGlyph = std::make_unique<TBitmap>();
    TBitBtnKind FKind = TBitBtnKind::bkCustom;
    bool FCancel = false;
    bool FDefault = false;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    int32_t FMargin = -1;
    int32_t FModalResult = 0;
    int32_t FNumGlyphs = 1;
    int32_t FSpacing = 4;
};

// ColCount, RowCount, FixedCols, FixedRows, DefaultColWidth,
// DefaultRowHeight, FixedColor, GridLineWidth, Options, ScrollBars,
// BorderStyle; OnDrawCell, OnSelectCell. The cells' texts of a string grid
// are not published: a form keeps none.
class TDrawGrid : public TControl {
public:
    VCL_CLASS(TDrawGrid)
    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TDrawGrid();
    int32_t GetColCount() const { return FColCount; }
    int32_t GetRowCount() const { return FRowCount; }
    int32_t GetFixedCols() const { return FFixedCols; }
    int32_t GetFixedRows() const { return FFixedRows; }
    int32_t GetDefaultColWidth() const { return FDefaultColWidth; }
    int32_t GetDefaultRowHeight() const { return FDefaultRowHeight; }
    TColor GetFixedColor() const { return FFixedColor; }
    TGridOptions GetOptions() const { return FOptions; }

private:
    int32_t FColCount = 5;
    int32_t FRowCount = 5;
    int32_t FFixedCols = 1;
    int32_t FFixedRows = 1;
    int32_t FDefaultColWidth = 64;
    int32_t FDefaultRowHeight = 24;
    TColor FFixedColor = clBtnFace;
    int32_t FGridLineWidth = 1;
    TGridOptions FOptions = SetBit(TGridOption::goFixedVertLine) | SetBit(TGridOption::goFixedHorzLine)
        | SetBit(TGridOption::goVertLine) | SetBit(TGridOption::goHorzLine) | SetBit(TGridOption::goRangeSelect);
    TScrollStyle FScrollBars = TScrollStyle::ssBoth;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
};

class TStringGrid : public TDrawGrid {
public:
    VCL_CLASS(TStringGrid)
};

}
