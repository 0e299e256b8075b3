/*
 * Shows font, graphic and picture properties by their look in a property list: a font's value is
 * drawn in that font, and a graphic or picture as a thumbnail with its text beside it. The graphic
 * and picture editors differ in how they reach the graphic, then share one check and one drawing
 * routine. Whatever cannot be shown that way falls back to the standard drawing. Register ties the
 * editors to their property types, and a counter pairs the unit's starts with its stops.
 */
#include "units/VisualVantor.h"

#include "common/UnitCounter.h"
#include "platform/Checked.h"
#include "platform/Picture.h"
#include "platform/SysUtils.h"

#include <cstdint>
#include <memory>

namespace VisualVantor {

using vcl::CheckedAdd;

namespace {

int32_t InitCount = 0;

// A graphic worth a thumbnail: there is one, it is not empty, and neither
// side is 0.
const vcl::TGraphic* Drawable(const vcl::TObject* object)
{
    if (!object || !object->Is<vcl::TGraphic>())
        return nullptr;
    const auto* graphic = static_cast<const vcl::TGraphic*>(object);
    // DrawThumbnail divides by both sides, so a zero must be turned away here.
    if (graphic->Empty() || graphic->GetHeight() == 0 || graphic->GetWidth() == 0)
        return nullptr;
    return graphic;
}

// The side times the scale, formed exactly (a 32-bit integer times a
// single-precision scale needs at most 56 bits of mantissa) and truncated.
int32_t ScaledSide(int32_t side, float scale)
{
    // Truncation drops the fraction: 33 at scale 0.5 gives 16. A result beyond 32 bits raises an
    // error instead of wrapping.
    return vcl::RangeChecked<int32_t>(static_cast<int64_t>(static_cast<long double>(side) * scale));
}

}

VCL_CLASS_INFO(TVisualFontProperty, dsgn::TFontProperty)

VCL_CLASS_INFO(TVisualGraphicProperty, dsgn::TGraphicProperty)

VCL_CLASS_INFO(TVisualPictureProperty, dsgn::TPictureProperty)

std::string TVisualFontProperty::GetValue()
{
    const vcl::TObject* object = GetObjectValue();
    // A property that holds no font keeps the standard class text; otherwise a font named Arial of
    // size 8 reads "Arial, 8".
    if (!object || !object->Is<vcl::TFont>())
        return dsgn::TClassProperty::GetValue();
    const auto& font = static_cast<const vcl::TFont&>(*object);
    return vcl::Format("%s, %d", { font.GetName(), font.GetSize() });
}

// The canvas takes the font's name and style, and its colour unless that
// would vanish on the button face; its size stays the host's.
void TVisualFontProperty::PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected)
{
    const vcl::TObject* object = GetObjectValue();
    if (object && object->Is<vcl::TFont>()) {
        const auto& font = static_cast<const vcl::TFont&>(*object);
        // Both sides go through ColorToRGB because clBtnFace is a symbolic system colour; a font
        // with the equivalent plain RGB value would otherwise not be seen as equal.
        if (vcl::ColorToRGB(font.GetColor()) != vcl::ColorToRGB(vcl::clBtnFace))
            canvas.Font().SetColor(font.GetColor());
        canvas.Font().SetName(font.GetName());
        canvas.Font().SetStyle(font.GetStyle());
    }
    // Called last, so that the text is drawn with the font settings made above.
    dsgn::TPropertyEditor::PropDrawValue(canvas, rect, selected);
}

void TVisualGraphicProperty::PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected)
{
    if (const vcl::TGraphic* graphic = Drawable(GetObjectValue()))
        DrawThumbnail(canvas, rect, *graphic, GetVisualValue());
    else
        dsgn::TPropertyEditor::PropDrawValue(canvas, rect, selected);
}

void TVisualPictureProperty::PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected)
{
    const vcl::TObject* object = GetObjectValue();
    const vcl::TGraphic* graphic = nullptr;
    // A picture is a holder that may have no graphic in it; Drawable accepts null and returns
    // null, which leads to the plain text below.
    if (object && object->Is<vcl::TPicture>())
        graphic = Drawable(static_cast<const vcl::TPicture*>(object)->GetGraphic());
    if (graphic)
        DrawThumbnail(canvas, rect, *graphic, GetVisualValue());
    else
        dsgn::TPropertyEditor::PropDrawValue(canvas, rect, selected);
}

void DrawThumbnail(vcl::TCanvas& canvas, const vcl::TRect& rect, const vcl::TGraphic& graphic, const std::string& text)
{
    canvas.FillRect(rect);
    const auto verticalScale
        = static_cast<float>(static_cast<long double>(rect.Bottom - int64_t { rect.Top }) / graphic.GetHeight());
    const auto horizontalScale
        = static_cast<float>(static_cast<long double>(rect.Right - int64_t { rect.Left }) / graphic.GetWidth());
    // The smaller scale wins, so the graphic keeps its proportions and fits both ways. In a cell
    // 100 wide and 16 high, a 32 by 32 graphic has scales 3.125 and 0.5 and becomes 16 by 16. A
    // 200 by 10 graphic has 0.5 and 1.6, becomes 100 by 5 and leaves no width for the text.
    vcl::TRect thumbnail = rect;
    if (verticalScale >= horizontalScale)
        thumbnail.Bottom = CheckedAdd(thumbnail.Top, ScaledSide(graphic.GetHeight(), horizontalScale));
    else
        thumbnail.Right = CheckedAdd(thumbnail.Left, ScaledSide(graphic.GetWidth(), verticalScale));
    // One scale above 1 is enough, so an icon that ends up smaller can take this path too, as the
    // 32 by 32 example does.
    if (graphic.Is<vcl::TIcon>() && (verticalScale > 1.0f || horizontalScale > 1.0f))
        StretchDrawIcon(canvas, thumbnail, graphic);
    else
        canvas.StretchDraw(thumbnail, graphic);
    canvas.TextRect(vcl::Rect(thumbnail.Right, rect.Top, rect.Right, rect.Bottom), CheckedAdd(thumbnail.Right, 1),
        CheckedAdd(rect.Top, 1), text);
}

void StretchDrawIcon(vcl::TCanvas& canvas, const vcl::TRect& rect, const vcl::TGraphic& icon)
{
    const auto bitmap = std::make_unique<vcl::TBitmap>();
    // The bitmap needs its size before it is filled, as a new one is empty. The fill shows through
    // the icon's transparent parts, and the icon is drawn at its own size, so only the finished
    // bitmap is stretched.
    bitmap->SetHeight(icon.GetHeight());
    bitmap->SetWidth(icon.GetWidth());
    bitmap->Canvas().Brush().SetColor(vcl::clBtnFace);
    bitmap->Canvas().FillRect(vcl::Rect(0, 0, bitmap->GetWidth(), bitmap->GetHeight()));
    bitmap->Canvas().Draw(0, 0, icon);
    canvas.StretchDraw(rect, *bitmap);
}

// The unit has nothing to build; it only keeps its count.
void Initialization()
{
    Vantor52::StartUnit(InitCount);
}

void Finalization()
{
    // The result can be ignored because this unit has nothing to free at its last stop.
    Vantor52::StopUnit(InitCount);
}

void Register()
{
    // The null component class leaves the registration open to properties of any component; the
    // type information of the class is what selects the editor.
    dsgn::RegisterPropertyEditor(
        vcl::TFont::StaticClass().ClassTypeInfo(), nullptr, "", dsgn::EditorClass<TVisualFontProperty>());
    dsgn::RegisterPropertyEditor(
        vcl::TGraphic::StaticClass().ClassTypeInfo(), nullptr, "", dsgn::EditorClass<TVisualGraphicProperty>());
    dsgn::RegisterPropertyEditor(
        vcl::TPicture::StaticClass().ClassTypeInfo(), nullptr, "", dsgn::EditorClass<TVisualPictureProperty>());
}

}
