#pragma once

// A component with a property of each graphic kind, one graphic property
// that may hold no object at all, and a font that may be missing, for the
// tests of the graphic, picture and font editors.

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "host/DsgnIntf.h"
#include "platform/TypInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace graphictest {

class TGraphicHolder : public vcl::TComponent {
public:
    VCL_CLASS(TGraphicHolder)
    std::unique_ptr<vcl::TBitmap> FGlyph = std::make_unique<vcl::TBitmap>();
    std::unique_ptr<vcl::TIcon> FIcon = std::make_unique<vcl::TIcon>();
    std::unique_ptr<vcl::TPicture> FPicture = std::make_unique<vcl::TPicture>();
    vcl::TGraphic* FShown = nullptr;
    std::unique_ptr<vcl::TFont> FOwnedFont = std::make_unique<vcl::TFont>();
    vcl::TFont* FFont = FOwnedFont.get();
};

inline const vcl::TClassInfo& TGraphicHolder::StaticClass()
{
    using namespace vcl;
    using T = TGraphicHolder;
    static const auto info
        = TClassBuilder<T>("TGraphicHolder", &TComponent::StaticClass())
              .Property<TObject*>(
                  "Glyph", TBitmap::StaticClass().ClassTypeInfo(), [](const T& o) -> TObject* { return o.FGlyph.get(); },
                  [](T& o, TObject* v) { AssignGraphicFrom(*o.FGlyph, v); })
              .Property<TObject*>(
                  "Icon", TIcon::StaticClass().ClassTypeInfo(), [](const T& o) -> TObject* { return o.FIcon.get(); },
                  [](T& o, TObject* v) { AssignGraphicFrom(*o.FIcon, v); })
              .Property<TObject*>(
                  "Picture", TPicture::StaticClass().ClassTypeInfo(),
                  [](const T& o) -> TObject* { return o.FPicture.get(); },
                  [](T& o, TObject* v) { AssignPictureFrom(*o.FPicture, v); })
              .Field("Shown", TGraphic::StaticClass().ClassTypeInfo(), &T::FShown)
              .Field("Font", TFont::StaticClass().ClassTypeInfo(), &T::FFont)
              .Build();
    return *info;
}

// An initialised editor of class E for the property `name` of the
// holders, the first at index 0.
template<typename E>
std::unique_ptr<E> MakeHolderEditor(
    dsgn::TFormDesigner& designer, const std::vector<TGraphicHolder*>& holders, const std::string& name)
{
    auto editor = std::make_unique<E>(&designer, static_cast<int32_t>(holders.size()));
    for (size_t index = 0; index < holders.size(); ++index)
        editor->SetPropEntry(
            static_cast<int32_t>(index), holders[index], vcl::GetPropInfo(TGraphicHolder::StaticClass(), name));
    editor->Initialize();
    return editor;
}

}
