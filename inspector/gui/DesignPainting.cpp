/*
 * Draws a picture of each component on the design surface, with the widget's style and palette and
 * the component's own properties, so no real control is needed. PaintComponent is the entry: it
 * saves the painter, clips it to the bounds, finds the component's class by a chain of casts and
 * hands over to one helper, then restores the painter. The helpers therefore set pens and fonts
 * without putting them back. Those that draw a label under the bounds rely on PaintComponent to
 * lift the clip first. Most helpers for controls start from StyleOption and take their text and
 * font from CaptionOf and FontOf.
 */
#include "inspector/gui/DesignPainting.h"

#include "inspector/core/ComponentTree.h"
#include "inspector/gui/Colours.h"
#include "inspector/gui/QtText.h"
#include "platform/ui/PainterCanvas.h"
#include "platform/components/StandardClasses.h"
#include "platform/formfile/FormKept.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace inspector::gui {

using namespace vcl;

namespace {

// ColorToRGB first turns a system colour into a plain one. Red is in the lowest byte, the reverse
// of Qt's usual order: 0xFF8040 gives red 64, green 128 and blue 255.
QColor ToColour(TColor color)
{
    const int32_t rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QString CaptionOf(const TControl& control)
{
    // The platform's captions mark their accelerator with "&".
    QString text = ToQt(control.GetCaption());
    // A doubled "&" stands for a real one. It is parked as a private-use character while the
    // single marks are removed, then put back: "Save && E&xit" becomes "Save & Exit".
    text.replace("&&", QString(QChar(0xE000)));
    text.remove('&');
    text.replace(QChar(0xE000), "&");
    return text;
}

QFont FontOf(const TControl& control, const QFont& base)
{
    QFont font = base;
    // A control without a font of its own keeps the base font whole.
    if (const TFont* own = control.GetFont()) {
        font.setFamily(ToQt(own->GetName()));
        // The height may be negative, so its size alone counts, held between 6 and 200 pixels: -13
        // gives 13, and 0 gives 6, since Qt does not accept a pixel size of 0.
        font.setPixelSize(std::clamp(std::abs(own->GetHeight()), 6, 200));
        const TFontStyles style = own->GetStyle();
        // Each style is set on or off, so a bold base font does not leak into a control whose font
        // is not bold.
        font.setBold(style & FontStyleBit(TFontStyle::fsBold));
        font.setItalic(style & FontStyleBit(TFontStyle::fsItalic));
        font.setUnderline(style & FontStyleBit(TFontStyle::fsUnderline));
        font.setStrikeOut(style & FontStyleBit(TFontStyle::fsStrikeOut));
    }
    return font;
}

template<typename Option>
Option StyleOption(const QWidget& widget, const TControl& control, const QRect& bounds)
{
    Option option;
    option.initFrom(&widget);
    option.rect = bounds;
    // initFrom copies the state of the surface itself, such as focus or the mouse being over it.
    // Clearing it keeps that off the drawn control, whose enabled state is then added from its own
    // property.
    option.state = QStyle::State_None;
    if (control.GetEnabled())
        option.state |= QStyle::State_Enabled;
    // The style measures text with these metrics, so they must match the font the painter is given
    // before the drawing.
    option.fontMetrics = QFontMetrics(FontOf(control, widget.font()));
    return option;
}

void PaintText(QPainter& painter, const QRect& rect, int flags, const QString& text, const QColor& colour)
{
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
}

void PaintButton(QPainter& painter, const QWidget& widget, const TControl& control, const QRect& bounds,
    const TBitmap* glyph, bool flat = false, bool down = false)
{
    auto option = StyleOption<QStyleOptionButton>(widget, control, bounds);
    option.text = CaptionOf(control);
    option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    if (flat)
        option.features |= QStyleOptionButton::Flat;
    // A flat button shows its bevel just while it is down; otherwise only the glyph and caption
    // are drawn.
    if (!flat || down)
        widget.style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, &widget);
    // Asks the style for the area inside the bevel, so the caption stays clear of borders whose
    // width differs from style to style.
    QRect label = widget.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &widget);
    if (glyph && !glyph->Empty()) {
        // The glyph gets a square as large as its shorter side, or less where the button is low: a
        // 16 by 16 glyph in a label area 12 high is drawn 12 by 12.
        const int size = std::min({ glyph->GetWidth(), glyph->GetHeight(), label.height() });
        const QRect place(label.left() + 2, label.center().y() - size / 2, size, size);
        const std::unique_ptr<TCanvas> canvas = CreatePainterCanvas(painter);
        // Rect takes right and bottom edges that lie just past the area, while QRect names the
        // last pixel inside it, hence the added 1. A place at left 10 with size 16 has right() 25
        // and is passed as 26.
        canvas->StretchDraw(Rect(place.left(), place.top(), place.right() + 1, place.bottom() + 1), *glyph);
        // The caption is then centred in what is left beside the glyph, not in the whole button.
        label.setLeft(place.right() + 4);
    }
    painter.setFont(FontOf(control, widget.font()));
    PaintText(painter, label, Qt::AlignCenter | Qt::TextSingleLine, option.text, widget.palette().buttonText().color());
}

void PaintCheck(QPainter& painter, const QWidget& widget, const TControl& control, const QRect& bounds, bool radio,
    Qt::CheckState state)
{
    auto option = StyleOption<QStyleOptionButton>(widget, control, bounds);
    option.text = CaptionOf(control);
    // Exactly one of the three flags is set; the style picks the mark from it, and the partial
    // state is the grey one.
    option.state |= state == Qt::Checked ? QStyle::State_On
        : state == Qt::PartiallyChecked  ? QStyle::State_NoChange
                                         : QStyle::State_Off;
    // The style draws the label in the painter's font, so it has to be set before the call.
    painter.setFont(FontOf(control, widget.font()));
    widget.style()->drawControl(radio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, &option, &painter, &widget);
}

// The box an edit, memo or list draws its text in.
QRect PaintEditFrame(QPainter& painter, const QWidget& widget, const TControl& control, const QRect& bounds)
{
    auto option = StyleOption<QStyleOptionFrame>(widget, control, bounds);
    option.lineWidth = widget.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &widget);
    option.state |= QStyle::State_Sunken;
    // The frame primitive is drawn over the fill; the other way round the fill would cover the
    // border.
    painter.fillRect(bounds, ToColour(control.GetColor()));
    widget.style()->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter, &widget);
    // The inset keeps text off the border: 3 pixels at the sides and 2 above and below.
    return bounds.adjusted(3, 2, -3, -2);
}

void PaintLines(QPainter& painter, const QWidget& widget, const TControl& control, const QRect& inside,
    const std::vector<std::string>& lines, const QString& fallback)
{
    painter.setFont(FontOf(control, widget.font()));
    // The ink is chosen against the control's own background, as that colour may be dark while the
    // palette's text is dark too.
    const QColor ink = ReadableOn(ToColour(control.GetColor()), widget.palette());
    // An empty memo or list shows the fallback, its name, so that it can be told apart on the
    // form. An edit passes one line even when its text is empty and so never gets here.
    if (lines.empty()) {
        PaintText(painter, inside, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, fallback, ink);
        return;
    }
    const int step = painter.fontMetrics().height();
    QRect line(inside.left(), inside.top(), inside.width(), step);
    for (const std::string& text : lines) {
        // Stops at the first line that starts below the box; one that is partly visible is still
        // drawn. In a box 40 high with lines of 16, the lines at 0, 16 and 32 are drawn and the
        // one at 48 ends the loop, which keeps a long list cheap to paint.
        if (line.top() > inside.bottom())
            break;
        PaintText(painter, line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQt(text), ink);
        line.translate(0, step);
    }
}

void PaintGroup(QPainter& painter, const QWidget& widget, const TControl& control, const QRect& bounds)
{
    auto option = StyleOption<QStyleOptionGroupBox>(widget, control, bounds);
    option.text = CaptionOf(control);
    // The check box part is left out, so the style draws the frame and the caption alone.
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = Qt::AlignLeft;
    option.textColor = widget.palette().windowText().color();
    painter.setFont(FontOf(control, widget.font()));
    widget.style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, &widget);
}

void PaintPanel(QPainter& painter, const QWidget& widget, const TPanel& panel, const QRect& bounds)
{
    painter.fillRect(bounds, ToColour(panel.GetColor()));
    // Draws one edge ring: raised has light on the top and left and dark on the bottom and right,
    // and any other kind that draws has them swapped. The bottom and right lines come last and so
    // own the corners they share.
    const auto bevel = [&](TPanelBevel kind, const QRect& rect) {
        if (kind == TPanelBevel::bvNone || kind == TPanelBevel::bvSpace)
            return;
        const QColor light = widget.palette().light().color();
        const QColor dark = widget.palette().dark().color();
        const bool raised = kind == TPanelBevel::bvRaised;
        painter.setPen(raised ? light : dark);
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(raised ? dark : light);
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
    };
    bevel(panel.GetBevelOuter(), bounds.adjusted(0, 0, -1, -1));
    // The inner ring lies one pixel inside the outer one, so the two never overdraw each other.
    bevel(panel.GetBevelInner(), bounds.adjusted(1, 1, -2, -2));
    // Whatever is neither left nor right is centred.
    const Qt::Alignment align = panel.GetAlignment() == TAlignment::taLeftJustify ? Qt::AlignLeft
        : panel.GetAlignment() == TAlignment::taRightJustify                      ? Qt::AlignRight
                                                                                   : Qt::AlignHCenter;
    painter.setFont(FontOf(panel, widget.font()));
    PaintText(painter, bounds.adjusted(4, 0, -4, 0), align | Qt::AlignVCenter | Qt::TextSingleLine, CaptionOf(panel),
        ReadableOn(ToColour(panel.GetColor()), widget.palette()));
}

void PaintCombo(QPainter& painter, const QWidget& widget, const TControl& control, const QRect& bounds,
    const QString& text)
{
    auto option = StyleOption<QStyleOptionComboBox>(widget, control, bounds);
    // The style writes the current text only for a combo that is not editable; for an editable one
    // it leaves the text to a line edit, which does not exist here.
    option.editable = false;
    option.currentText = text;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    painter.setFont(FontOf(control, widget.font()));
    widget.style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, &widget);
    // The complex control draws the frame and the arrow but no text, so the label is a second
    // call, made after it to lie on top.
    widget.style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, &widget);
}

void PaintGrid(QPainter& painter, const QWidget& widget, const TDrawGrid& grid, const QRect& bounds)
{
    painter.fillRect(bounds, ToColour(grid.GetColor()));
    const QColor line = widget.palette().mid().color();
    const QColor fixed = ToColour(grid.GetFixedColor());
    // The lower limit of 4 keeps cells visible and makes each step of the loops move on, even when
    // the grid's size is 0 or negative.
    const int width = std::max(grid.GetDefaultColWidth(), 4);
    const int height = std::max(grid.GetDefaultRowHeight(), 4);
    const int cols = std::clamp(grid.GetColCount(), 0, 1000);
    const int rows = std::clamp(grid.GetRowCount(), 0, 1000);
    // The loops end at the edge of the bounds or at the cell count, whichever comes first. With
    // columns 64 wide in bounds of 200, cells start at 0, 64, 128 and 192, and the next at 256 is
    // not drawn.
    for (int row = 0; row < rows && bounds.top() + row * height <= bounds.bottom(); ++row) {
        for (int col = 0; col < cols && bounds.left() + col * width <= bounds.right(); ++col) {
            const QRect cell(bounds.left() + col * width, bounds.top() + row * height, width, height);
            // A cell is fixed when either its row or its column is, so the corner where both meet
            // is filled as well.
            if (row < grid.GetFixedRows() || col < grid.GetFixedCols())
                painter.fillRect(cell, fixed);
            painter.setPen(line);
            // drawRect covers one pixel more than the rectangle's width and height, so it is
            // shrunk by 1 to keep the line inside its own cell.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    }
    painter.setPen(widget.palette().shadow().color());
    painter.drawRect(bounds.adjusted(0, 0, -1, -1));
}

void PaintShape(QPainter& painter, const TShape& shape, const QRect& bounds)
{
    // Antialiasing and the brush are meant for this shape alone; the restore at the end takes them
    // off again.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(ToColour(shape.GetBrush()->GetColor()));
    // Qt draws a pen of width 0 as a line one pixel wide, so 0 does not hide the outline.
    painter.setPen(QPen(ToColour(shape.GetPen()->GetColor()), std::clamp(shape.GetPen()->GetWidth(), 0, 50)));
    QRect rect = bounds.adjusted(0, 0, -1, -1);
    const TShapeType type = shape.GetShape();
    if (type == TShapeType::stSquare || type == TShapeType::stRoundSquare || type == TShapeType::stCircle) {
        // These three kinds keep equal sides: the shorter side is used and the square centred, so
        // an area of 100 by 60 gives 60 by 60. The drawing below then treats a circle as an
        // ellipse and a square as a rectangle.
        const int side = std::min(rect.width(), rect.height());
        rect = QRect(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    }
    if (type == TShapeType::stEllipse || type == TShapeType::stCircle)
        painter.drawEllipse(rect);
    else if (type == TShapeType::stRoundRect || type == TShapeType::stRoundSquare)
        painter.drawRoundedRect(rect, 8, 8);
    else
        painter.drawRect(rect);
    painter.restore();
}

void PaintBevel(QPainter& painter, const QWidget& widget, const TBevel& bevel, const QRect& bounds)
{
    // Swapping the two colours is all that separates lowered from raised: dark before light looks
    // cut in, light before dark looks standing out.
    const bool lowered = bevel.GetStyle() == TBevelStyle::bsLowered;
    const QColor first = lowered ? widget.palette().dark().color() : widget.palette().light().color();
    const QColor second = lowered ? widget.palette().light().color() : widget.palette().dark().color();
    const QRect r = bounds.adjusted(0, 0, -1, -1);
    // Two parallel lines, the second moved by the offset, make a groove or a ridge two pixels
    // wide.
    const auto pair = [&](QPoint a, QPoint b, QPoint offset) {
        painter.setPen(first);
        painter.drawLine(a, b);
        painter.setPen(second);
        painter.drawLine(a + offset, b + offset);
    };
    switch (bevel.GetShape()) {
    case TBevelShape::bsTopLine:
        return pair(r.topLeft(), r.topRight(), QPoint(0, 1));
    case TBevelShape::bsBottomLine:
        // The pair starts one pixel above the bottom because its second line is drawn one pixel
        // lower and would otherwise leave the rectangle. The right line does the same sideways.
        return pair(r.bottomLeft() - QPoint(0, 1), r.bottomRight() - QPoint(0, 1), QPoint(0, 1));
    case TBevelShape::bsLeftLine:
        return pair(r.topLeft(), r.bottomLeft(), QPoint(1, 0));
    case TBevelShape::bsRightLine:
        return pair(r.topRight() - QPoint(1, 0), r.bottomRight() - QPoint(1, 0), QPoint(1, 0));
    case TBevelShape::bsSpacer:
        painter.setPen(QPen(widget.palette().mid().color(), 1, Qt::DotLine));
        painter.drawRect(r);
        return;
    case TBevelShape::bsBox:
    case TBevelShape::bsFrame:
        // Both kinds are drawn alike, as two outlines shifted by one pixel down and to the right,
        // which gives a grooved border on all four sides.
        painter.setPen(first);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(second);
        painter.drawRect(r.adjusted(1, 1, 0, 0));
        return;
    }
}

void PaintImage(QPainter& painter, const QWidget& widget, const TImage& image, const QRect& bounds)
{
    const TGraphic* graphic = image.GetPicture()->GetGraphic();
    // With nothing to show, a dashed outline marks where the image is.
    if (!graphic || graphic->Empty()) {
        painter.setPen(QPen(widget.palette().mid().color(), 1, Qt::DashLine));
        painter.drawRect(bounds.adjusted(0, 0, -1, -1));
        return;
    }
    QRect place(bounds.topLeft(), QSize(graphic->GetWidth(), graphic->GetHeight()));
    // Stretching wins over centring when both are set. With neither, the graphic keeps its own
    // size at the top left; what reaches past the bounds is cut off by the clip PaintComponent
    // set.
    if (image.GetStretch())
        place = bounds;
    else if (image.GetCenter())
        place.moveCenter(bounds.center());
    const std::unique_ptr<TCanvas> canvas = CreatePainterCanvas(painter);
    canvas->StretchDraw(Rect(place.left(), place.top(), place.right() + 1, place.bottom() + 1), *graphic);
}

void PaintPages(QPainter& painter, const QWidget& widget, const TComponent& form, const TPageControl& pages,
    const QRect& bounds)
{
    const int tabHeight = PageTabsHeight;
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(&widget);
    // The frame begins 2 pixels above the lower edge of the tabs, and the tabs are drawn after it,
    // so they overlap its top line and look joined to it.
    frame.rect = bounds.adjusted(0, tabHeight - 2, 0, 0);
    widget.style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, &widget);
    int left = bounds.left() + 2;
    bool first = true;
    for (int32_t i = 0; i < form.ComponentCount(); ++i) {
        auto* sheet = dynamic_cast<TTabSheet*>(form.Components(i));
        // The form's component list holds the sheets of all its page controls, so the parent
        // decides which belong here. The tabs follow the order of that list.
        if (!sheet || sheet->GetParent() != &pages)
            continue;
        QStyleOptionTab tab;
        tab.initFrom(&widget);
        tab.text = CaptionOf(*sheet);
        // The caption's width plus 20 pixels of padding: a caption 30 wide makes a tab of 50, so
        // with the first tab at 2 the next starts at 52.
        const int width = widget.fontMetrics().horizontalAdvance(tab.text) + 20;
        tab.rect = QRect(left, bounds.top(), width, tabHeight);
        tab.shape = QTabBar::RoundedNorth;
        // The first sheet found is drawn as the selected one.
        if (first)
            tab.state |= QStyle::State_Selected;
        widget.style()->drawControl(QStyle::CE_TabBarTab, &tab, &painter, &widget);
        left += width;
        first = false;
    }
}

void PaintTrackBar(QPainter& painter, const QWidget& widget, const TTrackBar& bar, const QRect& bounds)
{
    auto option = StyleOption<QStyleOptionSlider>(widget, bar, bounds);
    option.orientation = bar.GetOrientation() == TTrackBarOrientation::trVertical ? Qt::Vertical : Qt::Horizontal;
    // The limits may come in either order, and std::clamp below needs the lower one first. Min 10,
    // Max 0 and Position 15 give a range of 0 to 10 with the handle at 10.
    option.minimum = std::min(bar.GetMin(), bar.GetMax());
    option.maximum = std::max(bar.GetMin(), bar.GetMax());
    option.sliderPosition = std::clamp(bar.GetPosition(), option.minimum, option.maximum);
    option.sliderValue = option.sliderPosition;
    option.tickPosition = QSlider::TicksBelow;
    option.tickInterval = 1;
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle | QStyle::SC_SliderTickmarks;
    widget.style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, &widget);
}

void PaintStatusBar(QPainter& painter, const QWidget& widget, const TStatusBar& bar, const QRect& bounds)
{
    painter.fillRect(bounds, ToColour(bar.GetColor()));
    painter.setPen(widget.palette().mid().color());
    painter.drawLine(bounds.topLeft(), bounds.topRight());
    painter.setFont(FontOf(bar, widget.font()));
    // The 16 pixels kept free on the right hold the size grip, which is 13 wide, so long text does
    // not run under it.
    PaintText(painter, bounds.adjusted(4, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        ToQt(bar.GetSimpleText()), widget.palette().windowText().color());
    QStyleOption grip;
    grip.initFrom(&widget);
    grip.rect = QRect(bounds.right() - 13, bounds.bottom() - 13, 13, 13);
    widget.style()->drawControl(QStyle::CE_SizeGrip, &grip, &painter, &widget);
}

// A component that is no control: an icon with its class's initials and
// its name under it.
void PaintIcon(QPainter& painter, const QWidget& widget, const TComponent& component, const QRect& bounds)
{
    QStyleOptionButton option;
    option.initFrom(&widget);
    option.rect = bounds;
    option.state |= QStyle::State_Raised | QStyle::State_Enabled;
    widget.style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, &widget);
    QString initials;
    // Skips the first letter of the class name, the usual T, and collects the capitals after it,
    // of which three at most are shown: TPopupMenu gives PM. The name must not be empty, as substr
    // would then throw.
    for (const char c : component.ClassName().substr(1)) {
        if (c >= 'A' && c <= 'Z')
            initials += QChar(c);
    }
    QFont font = widget.font();
    font.setBold(true);
    painter.setFont(font);
    PaintText(painter, bounds, Qt::AlignCenter, initials.left(3), widget.palette().buttonText().color());
    painter.setFont(widget.font());
    // The label lies below the icon and 20 pixels wider on each side, so the caller must have
    // lifted the clip to the bounds.
    const QRect label(bounds.left() - 20, bounds.bottom() + 1, bounds.width() + 40, widget.fontMetrics().height());
    PaintText(painter, label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, ToQt(component.Name()),
        widget.palette().windowText().color());
}

// A placeholder of a class nobody registered: a hatched box with its class
// name (and its name where there is room), or a hatched icon with the
// class name under it where its text kept no size.
void PaintUnknown(QPainter& painter, const QWidget& widget, const TComponent& component, const QRect& bounds)
{
    const QPalette& palette = widget.palette();
    painter.fillRect(bounds, palette.base());
    // The hatch brush leaves its gaps unpainted, so the plain fill before it supplies the
    // background.
    painter.fillRect(bounds, QBrush(palette.mid().color(), Qt::BDiagPattern));
    painter.setPen(QPen(palette.dark().color(), 1, Qt::DashLine));
    painter.drawRect(bounds.adjusted(0, 0, -1, -1));
    const QString className = ToQt(FormClassName(component));
    const QFontMetrics metrics = widget.fontMetrics();
    // Without a kept size the bounds are just an icon, too small for a class name; it goes
    // underneath, cut with an ellipsis at 60 pixels more than the icon's width.
    if (!KeptSize(component)) {
        const QRect label(bounds.left() - 30, bounds.bottom() + 1, bounds.width() + 60, metrics.height());
        PaintText(painter, label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
            metrics.elidedText(className, Qt::ElideRight, label.width()), palette.windowText().color());
        return;
    }
    const QRect inside = bounds.adjusted(3, 2, -3, -2);
    QString text = metrics.elidedText(className, Qt::ElideRight, inside.width());
    // The name needs room for two lines: with a line height of 16 the inside must be at least 32
    // high, which means bounds of 36 or more.
    if (inside.height() >= 2 * metrics.height())
        text += '\n' + metrics.elidedText(ToQt(component.Name()), Qt::ElideRight, inside.width());
    // Clears the hatch behind the text so that the letters can be read, with 2 pixels to spare at
    // the sides but never beyond the inside area.
    const QRect box = metrics.boundingRect(inside, Qt::AlignCenter, text).adjusted(-2, 0, 2, 0).intersected(inside);
    painter.fillRect(box, palette.base());
    PaintText(painter, inside, Qt::AlignCenter, text, palette.text().color());
}

// A component the surface knows no drawing for: its colour, frame and
// caption or name.
void PaintPlain(QPainter& painter, const QWidget& widget, const TComponent& component, const QRect& bounds)
{
    QColor fill = widget.palette().button().color();
    // The property is looked up by name and kind at run time, because nothing is known of the
    // class here; one without such a property keeps the palette's button colour.
    if (const PPropInfo prop = GetPropInfo(&component, "Color", KindBit(TTypeKind::tkInteger)))
        fill = ToColour(GetOrdProp(&component, prop));
    painter.fillRect(bounds, fill);
    painter.setPen(widget.palette().shadow().color());
    painter.drawRect(bounds.adjusted(0, 0, -1, -1));
    std::string text;
    if (const PPropInfo prop = GetPropInfo(&component, "Caption", KindBit(TTypeKind::tkLString)))
        text = GetStrProp(&component, prop);
    // A missing caption and an empty one both fall back to the component's name.
    if (text.empty())
        text = component.Name();
    PaintText(painter, bounds.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, ToQt(text),
        ReadableOn(fill, widget.palette()));
}

}

void PaintComponent(QPainter& painter, const QWidget& widget, TComponent& component, const QRect& bounds)
{
    painter.save();
    // Intersecting keeps any clip the painter already had, so a component is not drawn outside the
    // area its caller allowed.
    painter.setClipRect(bounds, Qt::IntersectClip);
    const QPalette& palette = widget.palette();
    if (IsUnknownClass(component)) {
        // The icon's label goes below its bounds.
        if (!KeptSize(component)) {
            // Restoring drops the clip, and saving again at once leaves one saved state for the
            // restore at the end of the method.
            painter.restore();
            painter.save();
        }
        PaintUnknown(painter, widget, component, bounds);
    } else if (auto* edit = dynamic_cast<TEdit*>(&component)) {
        // The first cast that fits wins from here on, so a class has to be tested before any class
        // it derives from, and a descendant without a test of its own is drawn like its ancestor.
        const QRect inside = PaintEditFrame(painter, widget, *edit, bounds);
        const std::string& text = edit->GetText();
        // With a password character set, the text is replaced by a run of that character: "abc"
        // with "*" is drawn as "***".
        PaintLines(painter, widget, *edit, inside,
            { edit->GetPasswordChar() ? std::string(text.size(), static_cast<char>(edit->GetPasswordChar())) : text },
            {});
    } else if (auto* memo = dynamic_cast<TMemo*>(&component)) {
        // The frame is painted while the arguments are evaluated, so it is in place before
        // PaintLines writes into the box it returns.
        PaintLines(painter, widget, *memo, PaintEditFrame(painter, widget, *memo, bounds), memo->GetLines()->Lines(),
            ToQt(memo->Name()));
    } else if (auto* list = dynamic_cast<TListBox*>(&component)) {
        PaintLines(painter, widget, *list, PaintEditFrame(painter, widget, *list, bounds), list->GetItems()->Lines(),
            ToQt(list->Name()));
    } else if (auto* combo = dynamic_cast<TComboBox*>(&component)) {
        PaintCombo(painter, widget, *combo, bounds, ToQt(combo->GetText()));
    } else if (auto* picker = dynamic_cast<TDateTimePicker*>(&component)) {
        const TDateTime value = picker->GetKind() == TDateTimeKind::dtkTime ? picker->GetTime() : picker->GetDate();
        PaintCombo(painter, widget, *picker, bounds,
            ToQt(picker->GetKind() == TDateTimeKind::dtkTime ? TimeToStr(value) : DateToStr(value)));
    } else if (auto* check = dynamic_cast<TCheckBox*>(&component)) {
        const TCheckBoxState state = check->GetState();
        PaintCheck(painter, widget, *check, bounds, false,
            state == TCheckBoxState::cbChecked ? Qt::Checked
                : state == TCheckBoxState::cbGrayed ? Qt::PartiallyChecked
                                                    : Qt::Unchecked);
    } else if (auto* radio = dynamic_cast<TRadioButton*>(&component)) {
        PaintCheck(painter, widget, *radio, bounds, true, radio->GetChecked() ? Qt::Checked : Qt::Unchecked);
    } else if (auto* group = dynamic_cast<TRadioGroup*>(&component)) {
        PaintGroup(painter, widget, *group, bounds);
        const auto& items = group->GetItems()->Lines();
        const int columns = std::max(group->GetColumns(), 1);
        // Rounds up, so that 7 items in 3 columns take 3 rows. Items run down each column first:
        // index 4 goes to column 1, row 1, and index 6 to column 2, row 0. No items give 0 rows,
        // and the loop that divides by it does not run.
        const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
        // Leaves a line at the top for the group's caption.
        const QRect inside = bounds.adjusted(8, widget.fontMetrics().height() + 2, -8, -4);
        for (size_t i = 0; rows > 0 && i < items.size(); ++i) {
            const int col = static_cast<int>(i) / rows;
            const int row = static_cast<int>(i) % rows;
            const int w = inside.width() / columns;
            const int h = std::max(inside.height() / rows, 1);
            auto option = StyleOption<QStyleOptionButton>(widget, *group, QRect(inside.left() + col * w, inside.top() + row * h, w, h));
            option.text = ToQt(items[i]);
            // An item index that matches no item, such as -1, leaves all the buttons off.
            option.state |= static_cast<int>(i) == group->GetItemIndex() ? QStyle::State_On : QStyle::State_Off;
            widget.style()->drawControl(QStyle::CE_RadioButton, &option, &painter, &widget);
        }
    } else if (auto* box = dynamic_cast<TGroupBox*>(&component)) {
        PaintGroup(painter, widget, *box, bounds);
    } else if (auto* panel = dynamic_cast<TPanel*>(&component)) {
        PaintPanel(painter, widget, *panel, bounds);
    } else if (auto* bitBtn = dynamic_cast<TBitBtn*>(&component)) {
        PaintButton(painter, widget, *bitBtn, bounds, bitBtn->GetGlyph());
    } else if (auto* speed = dynamic_cast<TSpeedButton*>(&component)) {
        PaintButton(painter, widget, *speed, bounds, speed->GetGlyph(), speed->GetFlat(), speed->GetDown());
    } else if (auto* button = dynamic_cast<TButton*>(&component)) {
        PaintButton(painter, widget, *button, bounds, nullptr);
    } else if (auto* label = dynamic_cast<TLabel*>(&component)) {
        painter.setFont(FontOf(*label, widget.font()));
        const TColor ink = label->GetFont()->GetColor();
        // The default window text colour follows the widget's palette, so the label stays in
        // keeping with the surface's theme; any other colour is used as set.
        PaintText(painter, bounds, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, CaptionOf(*label),
            ink == clWindowText ? palette.windowText().color() : ToColour(ink));
    } else if (auto* grid = dynamic_cast<TDrawGrid*>(&component)) {
        PaintGrid(painter, widget, *grid, bounds);
    } else if (auto* shape = dynamic_cast<TShape*>(&component)) {
        PaintShape(painter, *shape, bounds);
    } else if (auto* bevel = dynamic_cast<TBevel*>(&component)) {
        PaintBevel(painter, widget, *bevel, bounds);
    } else if (auto* image = dynamic_cast<TImage*>(&component)) {
        PaintImage(painter, widget, *image, bounds);
    } else if (auto* pages = dynamic_cast<TPageControl*>(&component)) {
        // The sheets are searched for among the components of the owner, so a page control must
        // have one when it is painted.
        PaintPages(painter, widget, *component.Owner(), *pages, bounds);
    } else if (dynamic_cast<TTabSheet*>(&component) || dynamic_cast<TScrollBox*>(&component)) {
        // The cast is sound because both classes tested are controls. A scroll box also gets an
        // outline, as its fill may match the form's.
        painter.fillRect(bounds, ToColour(static_cast<TControl&>(component).GetColor()));
        if (dynamic_cast<TScrollBox*>(&component)) {
            painter.setPen(palette.dark().color());
            painter.drawRect(bounds.adjusted(0, 0, -1, -1));
        }
    } else if (auto* splitter = dynamic_cast<TSplitter*>(&component)) {
        painter.fillRect(bounds, ToColour(splitter->GetColor()));
    } else if (auto* bar = dynamic_cast<TTrackBar*>(&component)) {
        PaintTrackBar(painter, widget, *bar, bounds);
    } else if (auto* status = dynamic_cast<TStatusBar*>(&component)) {
        PaintStatusBar(painter, widget, *status, bounds);
    } else if (IsNonVisual(component) && component.Is<TNonVisualComponent>()) {
        // Lifts the clip in the same way as for an unknown class, since the component's name is
        // written under the icon.
        painter.restore();
        painter.save();
        PaintIcon(painter, widget, component, bounds);
    } else {
        // Anything without a drawing above still gets a visible box, read through its published
        // properties.
        PaintPlain(painter, widget, component, bounds);
    }
    painter.restore();
}

}
