#pragma once

// Unit VisualVantor of the package: font, graphic and picture properties
// drawn as previews of their values.

#include "host/DsgnIntf.h"
#include "host/PictureEditors.h"

#include <string>

namespace VisualVantor {

// Font properties: the stock font editor, its value read as "Name, Size"
// and drawn in the font's own face, style and colour.
class TVisualFontProperty : public dsgn::TFontProperty {
public:
    VCL_CLASS(TVisualFontProperty)
    using dsgn::TFontProperty::TFontProperty;
    std::string GetValue() override;
    void PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected) override;
};

// Graphic properties: the stock graphic editor, drawn with a thumbnail of
// the graphic before the value's text.
class TVisualGraphicProperty : public dsgn::TGraphicProperty {
public:
    VCL_CLASS(TVisualGraphicProperty)
    using dsgn::TGraphicProperty::TGraphicProperty;
    void PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected) override;
};

// Picture properties: the stock picture editor, drawn with a thumbnail of
// the picture's graphic.
class TVisualPictureProperty : public dsgn::TPictureProperty {
public:
    VCL_CLASS(TVisualPictureProperty)
    using dsgn::TPictureProperty::TPictureProperty;
    void PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected) override;
};

// Fills the cell with the canvas's brush, draws the graphic at its left
// scaled to the cell's height or width (the smaller scale, proportions
// kept) and the text after it. Icons drawn larger go through
// StretchDrawIcon.
void DrawThumbnail(vcl::TCanvas& canvas, const vcl::TRect& rect, const vcl::TGraphic& graphic, const std::string& text);
// The icon drawn on a button-face bitmap of its size, which is then drawn
// stretched into `rect`.
void StretchDrawIcon(vcl::TCanvas& canvas, const vcl::TRect& rect, const vcl::TGraphic& icon);

// Registers the unit's editors with the host.
void Register();

// The unit's start and stop, run by the package frame in unit order; each
// does its work once, however often it is called, until balanced.
void Initialization();
void Finalization();

}
