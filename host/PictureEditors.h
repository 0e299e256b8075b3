#pragma once

// The stock editors of graphic and picture properties. Their dialog is the
// picture editor; hosts without a display load and clear the value through
// the same operations the dialog uses.

#include "host/DsgnIntf.h"

#include <string>

namespace dsgn {

// Loading a file into a graphic or picture property and clearing it, on
// every selected component.
class IPictureEditing {
public:
    virtual ~IPictureEditing() = default;

    // EInvalidGraphic naming the file when it cannot be read as an image the
    // property takes; nothing is written then.
    virtual void LoadFromFile(const std::string& fileName) = 0;
    // Empties the graphic, or leaves the picture without one.
    virtual void Clear() = 0;
};

// Properties of a graphic class (TBitmap, TIcon, ...): "(None)" for no
// graphic or an empty one, else the graphic's class in parentheses.
class TGraphicProperty : public TClassProperty, public IPictureEditing {
public:
    VCL_CLASS(TGraphicProperty)
    using TClassProperty::TClassProperty;

    // Opens the picture editor where a display exists.
    void Edit() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    // An empty text clears the graphic; the value's own text changes
    // nothing; any other text is refused.
    void SetValue(const std::string& value) override;

    void LoadFromFile(const std::string& fileName) override;
    void Clear() override;
};

// Properties of class TPicture; their values read as TGraphicProperty's.
class TPictureProperty : public TPropertyEditor, public IPictureEditing {
public:
    VCL_CLASS(TPictureProperty)
    using TPropertyEditor::TPropertyEditor;

    void Edit() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;

    void LoadFromFile(const std::string& fileName) override;
    void Clear() override;
};

// The text of a graphic property's value: "(None)" or "(TBitmap)".
std::string GraphicValueText(const vcl::TObject* graphic);

}
