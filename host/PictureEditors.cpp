/*
 * Edits graphic and picture properties by dialog, file or clearing, with every change ending in
 * SetObjectValue. The dialogs work on a local TPicture, and the property is written only after
 * they are accepted. Objects passed to SetObjectValue stay owned by the calling method and die
 * when it returns, so the write must copy their content, not keep the pointer.
 */
#include "host/PictureEditors.h"

#include "platform/Picture.h"
#include "platform/PictureDialog.h"
#include "platform/Translation.h"

namespace dsgn {

using namespace vcl;

VCL_CLASS_INFO(TGraphicProperty, TClassProperty)

VCL_CLASS_INFO(TPictureProperty, TPropertyEditor)

namespace {

const char* const InvalidPropertyValue = VCL_TRANSLATE_NOOP("dsnide50", "Invalid property value");

// An empty text clears; the current text leaves the value alone.
void SetValueText(IPictureEditing& editor, const std::string& current, const std::string& value)
{
    if (value.empty())
        return editor.Clear();
    // With "(TBitmap)" showing, entering "(TBitmap)" again does nothing, while "(TIcon)" throws.
    if (value != current)
        throw EPropertyError(TranslateText("dsnide50", InvalidPropertyValue));
}

}

std::string GraphicValueText(const TObject* graphic)
{
    // The class test must come before the cast, and the null test before both.
    if (!graphic || !graphic->Is<TGraphic>() || static_cast<const TGraphic*>(graphic)->Empty())
        return "(None)";
    return "(" + graphic->ClassName() + ")";
}

// ---- TGraphicProperty -----------------------------------------------------

void TGraphicProperty::Edit()
{
    if (!Designer() || !Designer()->MayOpenDialog())
        return;
    TObject* current = GetObjectValue();
    if (!current || !current->Is<TGraphic>())
        return;
    TPicture picture;
    // An empty graphic is not handed over, so the dialog starts with a picture that has none.
    if (!static_cast<TGraphic*>(current)->Empty())
        picture.SetGraphic(static_cast<TGraphic*>(current));
    // The property's class goes along to the picture editor; TPictureProperty passes null instead,
    // having no graphic class to name.
    if (!ExecutePictureEditor(picture, GetPropType()->Data.ClassType))
        return;
    // If the picture holds no graphic by now, this writes null, just as Clear does.
    SetObjectValue(picture.GetGraphic());
}

TPropertyAttributes TGraphicProperty::GetAttributes()
{
    // Drops the expandable rows TClassProperty offers but keeps its paReadOnly.
    return (TClassProperty::GetAttributes() & ~paSubProperties) | paDialog;
}

std::string TGraphicProperty::GetValue()
{
    return GraphicValueText(GetObjectValue());
}

void TGraphicProperty::SetValue(const std::string& value)
{
    SetValueText(*this, GetValue(), value);
}

// A graphic of the property's class reads the file; a property of an
// abstract class takes the class the extension names.
void TGraphicProperty::LoadFromFile(const std::string& fileName)
{
    // Loading comes before the write, so an exception here leaves the property as it was.
    const std::unique_ptr<TGraphic> graphic = LoadGraphicFile(fileName, GetPropType()->Data.ClassType);
    SetObjectValue(graphic.get());
}

void TGraphicProperty::Clear()
{
    SetObjectValue(nullptr);
}

// ---- TPictureProperty -----------------------------------------------------

void TPictureProperty::Edit()
{
    if (!Designer() || !Designer()->MayOpenDialog())
        return;
    TObject* current = GetObjectValue();
    if (!current || !current->Is<TPicture>())
        return;
    TPicture picture;
    // Copied so that cancelling the dialog leaves the property's own picture alone.
    picture.Assign(static_cast<TPicture&>(*current));
    if (ExecutePictureEditor(picture, nullptr))
        SetObjectValue(&picture);
}

TPropertyAttributes TPictureProperty::GetAttributes()
{
    return TPropertyEditor::GetAttributes() | paDialog | paReadOnly;
}

std::string TPictureProperty::GetValue()
{
    const TObject* picture = GetObjectValue();
    if (!picture || !picture->Is<TPicture>())
        return GraphicValueText(nullptr);
    // The picture's inner graphic supplies the text, so a picture without one also reads "(None)".
    return GraphicValueText(static_cast<const TPicture*>(picture)->GetGraphic());
}

void TPictureProperty::SetValue(const std::string& value)
{
    SetValueText(*this, GetValue(), value);
}

void TPictureProperty::LoadFromFile(const std::string& fileName)
{
    const std::unique_ptr<TGraphic> graphic = LoadGraphicFile(fileName, nullptr);
    // A bare graphic is written to a TPicture property here, whereas Edit writes a whole picture.
    SetObjectValue(graphic.get());
}

void TPictureProperty::Clear()
{
    SetObjectValue(nullptr);
}

}
