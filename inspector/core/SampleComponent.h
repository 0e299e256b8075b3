/*
 * Keeps one private field behind each published property, with a default that makes a new
 * component usable at once. Inspectors reach the values through the class description from
 * StaticClass, so the C++ interface stays small: read access to the owned objects, and the short
 * string with its checked setter.
 */
#pragma once

// A component publishing one property of each type the package edits, so
// the inspector can show every editor on one component.

#include "platform/Classes.h"
#include "platform/Controls.h"
#include "platform/components/StandardClasses.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "platform/forms/Menus.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/SysUtils.h"
#include "platform/Variants.h"

#include <cstdint>
#include <memory>
#include <string>

namespace inspector {

class TSampleComponent : public vcl::TComponent {
public:
    VCL_CLASS(TSampleComponent)
    TSampleComponent();
    ~TSampleComponent() override;

    // The component keeps ownership of what these four getters return. The pointers are never
    // null, because the objects are made together with the component, and they end with it.
    vcl::TFont* GetFont() const { return FFont.get(); }
    vcl::TBitmap* GetGlyph() const { return FGlyph.get(); }
    vcl::TIcon* GetIcon() const { return FIcon.get(); }
    vcl::TPicture* GetPicture() const { return FPicture.get(); }
    // A ShortString holds at most 255 characters; ERangeError for more.
    const std::string& GetShortStringProp() const { return FShortStringProp; }
    void SetShortStringProp(const std::string& value);

private:
    // StaticClass binds these fields by member pointer, so changing the type of one means changing
    // its type information there too.
    int32_t FLeft = 0;
    int32_t FTop = 0;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    uint8_t FByteProp = 0;
    uint16_t FWordProp = 0;
    uint32_t FCardinalProp = 0;
    int16_t FSmallintProp = 0;
    int8_t FShortintProp = 0;
    int64_t FInt64Prop = 0;
    float FSingleProp = 0;
    double FDoubleProp = 0;
    long double FExtendedProp = 0;
    uint8_t FCharProp = 0;
    char16_t FWideCharProp = 0;
    std::string FStringProp;
    std::u16string FWideStringProp;
    vcl::Variant FVariantProp;
    bool FVisible = true;
    // The three sized booleans are kept as integers of 1, 2 and 4 bytes rather than as bool, so a
    // value other than 0 and 1 is not lost.
    uint8_t FByteBoolProp = 0;
    uint16_t FWordBoolProp = 0;
    int32_t FLongBoolProp = 0;
    vcl::TColor FColor = vcl::clWindow;
    vcl::TDateTime FCreated = 0;
    vcl::TDateTime FDate = 0;
    vcl::TDateTime FTime = 0;
    vcl::TFontStyles FFontStyles = 0;
    // Starts with two bits set, left and top, while the option sets below start empty.
    vcl::TAnchors FAnchors = vcl::SetBit(vcl::TAnchorKind::akLeft) | vcl::SetBit(vcl::TAnchorKind::akTop);
    vcl::TBorderIcons FBorderIcons = 0;
    vcl::TAlign FAlign = vcl::TAlign::alNone;
    vcl::TShiftState FShift = 0;
    vcl::forms::TMenuAnimation FMenuAnimation = 0;
    vcl::TGridOptions FGridOptions = 0;
    vcl::TOpenOptions FOpenOptions = 0;
    vcl::TFontDialogOptions FFontDialogOptions = 0;
    vcl::TColorDialogOptions FColorDialogOptions = 0;
    vcl::TPrintDialogOptions FPrintDialogOptions = 0;
    vcl::TFindOptions FFindOptions = 0;
    std::string FShortStringProp;
    // Made here and never replaced: the published setters assign into these objects.
    std::unique_ptr<vcl::TFont> FFont = std::make_unique<vcl::TFont>();
    std::unique_ptr<vcl::TBitmap> FGlyph = std::make_unique<vcl::TBitmap>();
    std::unique_ptr<vcl::TIcon> FIcon = std::make_unique<vcl::TIcon>();
    std::unique_ptr<vcl::TPicture> FPicture = std::make_unique<vcl::TPicture>();
};

// Registers the standard component set and TSampleComponent with the class
// registry, so forms holding them can be read. Safe to call again.
void RegisterInspectorClasses();

}
