/*
 * Describes the graphic controls, glyph buttons and grids for the designer and gives new ones
 * their starting state. Each StaticClass builds its description once, on first use, from the
 * class's own fields plus shared groups such as font, colour, tab and mouse members. The Publish
 * helpers take the builder and return it, so they can be nested and chained, and nested calls run
 * from the inside out. The constructors set the design sizes, which repeat the rows in
 * DesignSizes.cpp and should be changed together with them.
 */
#include "ExtraControls.h"

#include "Publishing.h"

namespace vcl {

// ---- TSplitter, TBevel, TShape, TImage ----------------------------------------

const TClassInfo& TSplitter::StaticClass()
{
    using T = TSplitter;
    static const auto info = [] {
        TClassBuilder<T> builder("TSplitter", &TControl::StaticClass());
        // Colour comes first, then the splitter's own fields, all on the one named builder.
        PublishColor(builder)
            .Field("Beveled", TypeInfo_Boolean(), &T::FBeveled)
            .Field("MinSize", TypeInfo_Integer(), &T::FMinSize)
            .Field("ResizeStyle", TypeInfo_TResizeStyle(), &T::FResizeStyle)
            .Event("OnMoved", TypeInfo_TNotifyEvent(), &TSplitter::OnMoved);
        return builder.Creatable().Build();
    }();
    return *info;
}

TSplitter::TSplitter()
{
    // Three wide and 100 high, the shape of an upright bar.
    SetDesignSize(*this, 3, 100);
}

const TClassInfo& TBevel::StaticClass()
{
    using T = TBevel;
    // No shared group is published, so the builder needs no name and a single expression does. A
    // bevel therefore publishes no mouse events of its own, unlike TShape and TImage.
    static const auto info = TClassBuilder<T>("TBevel", &TControl::StaticClass())
                                 .Field("Shape", TypeInfo_TBevelShape(), &T::FShape)
                                 .Field("Style", TypeInfo_TBevelStyle(), &T::FStyle)
                                 .Creatable()
                                 .Build();
    return *info;
}

TBevel::TBevel()
{
    SetDesignSize(*this, 50, 50);
}

const TClassInfo& TShape::StaticClass()
{
    using T = TShape;
    static const auto info = [] {
        TClassBuilder<T> builder("TShape", &TControl::StaticClass());
        // Assigning to Brush copies into the brush the shape already owns, so the pointer from
        // GetBrush stays the same. A null source or one that is not a TPersistent raises
        // EConvertError before the brush is touched.
        PublishOwned<T, TBrush>(builder, "Brush", &T::GetBrush, [](TBrush& brush, TObject* source) {
            if (!source || !source->Is<TPersistent>())
                throw EConvertError("Cannot assign that to a TBrush");
            // The check above is what allows this static_cast. It does not ask for a TBrush, so
            // whether another persistent object, say a pen, is acceptable is up to Assign.
            brush.Assign(static_cast<TPersistent&>(*source));
        });
        // Works as for Brush: the contents are assigned and the TPen object itself is kept.
        PublishOwned<T, TPen>(builder, "Pen", &T::GetPen, [](TPen& pen, TObject* source) {
            if (!source || !source->Is<TPersistent>())
                throw EConvertError("Cannot assign that to a TPen");
            pen.Assign(static_cast<TPersistent&>(*source));
        });
        // The inner Field call runs first, so Shape is published ahead of the mouse events.
        PublishMouseEvents(builder.Field("Shape", TypeInfo_TShapeType(), &T::FShape));
        return builder.Creatable().Build();
    }();
    return *info;
}

TShape::TShape()
{
    SetDesignSize(*this, 65, 65);
}

TShape::~TShape() = default;

const TClassInfo& TImage::StaticClass()
{
    using T = TImage;
    static const auto info = [] {
        TClassBuilder<T> builder("TImage", &TControl::StaticClass());
        // The checks on the source are left to AssignPictureFrom, unlike in TShape, where they are
        // written out. The image keeps its own TPicture throughout.
        PublishOwned<T, TPicture>(builder, "Picture", &T::GetPicture,
            [](TPicture& picture, TObject* source) { AssignPictureFrom(picture, source); })
            .Field("AutoSize", TypeInfo_Boolean(), &T::FAutoSize)
            .Field("Center", TypeInfo_Boolean(), &T::FCenter)
            .Field("Stretch", TypeInfo_Boolean(), &T::FStretch)
            .Field("Transparent", TypeInfo_Boolean(), &T::FTransparent);
        PublishMouseEvents(builder);
        return builder.Creatable().Build();
    }();
    return *info;
}

TImage::TImage()
{
    SetDesignSize(*this, 105, 105);
}

TImage::~TImage() = default;

// ---- Buttons with glyphs -----------------------------------------------------

const TClassInfo& TSpeedButton::StaticClass()
{
    using T = TSpeedButton;
    static const auto info = [] {
        TClassBuilder<T> builder("TSpeedButton", &TControl::StaticClass());
        // PublishFont runs first, then PublishGlyph with the getter of the bitmap the button owns,
        // and then the fields.
        PublishGlyph(PublishFont(builder), &T::GetGlyph)
            .Field("AllowAllUp", TypeInfo_Boolean(), &T::FAllowAllUp)
            .Field("Down", TypeInfo_Boolean(), &T::FDown)
            .Field("Flat", TypeInfo_Boolean(), &T::FFlat)
            .Field("GroupIndex", TypeInfo_Integer(), &T::FGroupIndex)
            .Field("Layout", TypeInfo_TButtonLayout(), &T::FLayout)
            .Field("Margin", TypeInfo_Integer(), &T::FMargin)
            .Field("NumGlyphs", TypeInfo_Integer(), &T::FNumGlyphs)
            .Field("Spacing", TypeInfo_Integer(), &T::FSpacing);
        // Only mouse events are added: a speed button publishes no tab, focus or key members,
        // where TBitBtn below has all three.
        PublishMouseEvents(builder);
        return builder.Creatable().Build();
    }();
    return *info;
}

TSpeedButton::TSpeedButton()
{
    SetDesignSize(*this, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

const TClassInfo& TBitBtn::StaticClass()
{
    using T = TBitBtn;
    static const auto info = [] {
        TClassBuilder<T> builder("TBitBtn", &TControl::StaticClass());
        // Glyph, Layout, Margin, NumGlyphs and Spacing are published as for TSpeedButton, but each
        // class has its own copies of the fields, so a change to one does not reach the other.
        PublishGlyph(PublishFont(builder), &T::GetGlyph)
            .Field("Kind", TypeInfo_TBitBtnKind(), &T::FKind)
            .Field("Cancel", TypeInfo_Boolean(), &T::FCancel)
            .Field("Default", TypeInfo_Boolean(), &T::FDefault)
            .Field("Layout", TypeInfo_TButtonLayout(), &T::FLayout)
            .Field("Margin", TypeInfo_Integer(), &T::FMargin)
            .Field("ModalResult", TypeInfo_Integer(), &T::FModalResult)
            .Field("NumGlyphs", TypeInfo_Integer(), &T::FNumGlyphs)
            .Field("Spacing", TypeInfo_Integer(), &T::FSpacing);
        // Read from the inside out: tab members, then mouse, focus and key events.
        PublishKeyEvents(PublishFocusEvents(PublishMouseEvents(PublishTabs(builder))));
        return builder.Creatable().Build();
    }();
    return *info;
}

TBitBtn::TBitBtn()
{
    SetDesignSize(*this, 75, 25);
    // Turns on the inherited tab stop for new bit buttons. The TSpeedButton constructor leaves it
    // alone.
    FTabStop = true;
}

TBitBtn::~TBitBtn() = default;

// ---- Grids ----------------------------------------------------------------------

const TClassInfo& TDrawGrid::StaticClass()
{
    using T = TDrawGrid;
    static const auto info = [] {
        TClassBuilder<T> builder("TDrawGrid", &TControl::StaticClass());
        // Font first, then colour, then the grid's own fields. FixedColor is a separate property
        // from the colour published here, with clBtnFace as its starting value.
        PublishColor(PublishFont(builder))
            .Field("ColCount", TypeInfo_Integer(), &T::FColCount)
            .Field("RowCount", TypeInfo_Integer(), &T::FRowCount)
            .Field("FixedCols", TypeInfo_Integer(), &T::FFixedCols)
            .Field("FixedRows", TypeInfo_Integer(), &T::FFixedRows)
            .Field("DefaultColWidth", TypeInfo_Integer(), &T::FDefaultColWidth)
            .Field("DefaultRowHeight", TypeInfo_Integer(), &T::FDefaultRowHeight)
            .Field("FixedColor", TypeInfo_TColor(), &T::FFixedColor)
            .Field("GridLineWidth", TypeInfo_Integer(), &T::FGridLineWidth)
            .Field("Options", TypeInfo_TGridOptions(), &T::FOptions)
            .Field("ScrollBars", TypeInfo_TScrollStyle(), &T::FScrollBars)
            .Field("BorderStyle", TypeInfo_TBorderStyle(), &T::FBorderStyle);
        // The helpers return the builder, so the grid's two events can be chained on after the
        // shared ones.
        PublishKeyEvents(PublishFocusEvents(PublishMouseEvents(PublishTabs(builder))))
            .Event("OnDrawCell", TypeInfo_TDrawCellEvent(), &TDrawGrid::OnDrawCell)
            .Event("OnSelectCell", TypeInfo_TSelectCellEvent(), &TDrawGrid::OnSelectCell);
        return builder.Creatable().Build();
    }();
    return *info;
}

TDrawGrid::TDrawGrid()
{
    // Also runs for a TStringGrid, which has no constructor of its own and so starts with the same
    // size and colour.
    SetDesignSize(*this, 320, 120);
    SetWindowColor(*this);
}

const TClassInfo& TStringGrid::StaticClass()
{
    // Adds no members: columns, rows, options and both cell events are inherited from TDrawGrid.
    static const auto info
        = TClassBuilder<TStringGrid>("TStringGrid", &TDrawGrid::StaticClass()).Creatable().Build();
    return *info;
}

}
