/*
 * Publishes the component's members under property names, so that code working through type
 * information can read and write them without knowing the class. Most names are bound straight to
 * a field; the short string goes through a setter that checks its length, and the font and images
 * go through setters that assign into the objects the component already holds. Registration hands
 * the resulting class description to the registry, building it first if nothing has asked for it
 * yet.
 */
#include "inspector/core/SampleComponent.h"

namespace inspector {

using namespace vcl;

// A Field entry ties a name to its type information and to a member pointer, so the C++ type of
// the member must fit the type information beside it: WordProp pairs TypeInfo_Word with a
// uint16_t. A new property needs both the member in the class and an entry here.
const TClassInfo& TSampleComponent::StaticClass()
{
    using T = TSampleComponent;
    // A function-local static is initialized once, even if several threads make the first call
    // together, so all callers share one table. The setters of the object properties receive the
    // held object by reference and the source as a pointer; the unique_ptr itself is never
    // exchanged, so a pointer obtained earlier from a getter still refers to the component's
    // object after a write.
    static const auto info
        = TClassBuilder<T>("TSampleComponent", &TComponent::StaticClass())
              .Field("Left", TypeInfo_Integer(), &T::FLeft)
              .Field("Top", TypeInfo_Integer(), &T::FTop)
              .Field("Width", TypeInfo_Integer(), &T::FWidth)
              .Field("Height", TypeInfo_Integer(), &T::FHeight)
              .Field("ByteProp", TypeInfo_Byte(), &T::FByteProp)
              .Field("WordProp", TypeInfo_Word(), &T::FWordProp)
              .Field("CardinalProp", TypeInfo_Cardinal(), &T::FCardinalProp)
              .Field("SmallintProp", TypeInfo_Smallint(), &T::FSmallintProp)
              .Field("ShortintProp", TypeInfo_Shortint(), &T::FShortintProp)
              .Field("Int64Prop", TypeInfo_Int64(), &T::FInt64Prop)
              .Field("SingleProp", TypeInfo_Single(), &T::FSingleProp)
              .Field("DoubleProp", TypeInfo_Double(), &T::FDoubleProp)
              .Field("ExtendedProp", TypeInfo_Extended(), &T::FExtendedProp)
              .Field("CharProp", TypeInfo_Char(), &T::FCharProp)
              .Field("WideCharProp", TypeInfo_WideChar(), &T::FWideCharProp)
              .Accessors("ShortStringProp", TypeInfo_ShortString(), &T::GetShortStringProp, &T::SetShortStringProp)
              .Field("StringProp", TypeInfo_String(), &T::FStringProp)
              .Field("WideStringProp", TypeInfo_WideString(), &T::FWideStringProp)
              .Field("VariantProp", TypeInfo_Variant(), &T::FVariantProp)
              .Field("Visible", TypeInfo_Boolean(), &T::FVisible)
              .Field("ByteBoolProp", TypeInfo_ByteBool(), &T::FByteBoolProp)
              .Field("WordBoolProp", TypeInfo_WordBool(), &T::FWordBoolProp)
              .Field("LongBoolProp", TypeInfo_LongBool(), &T::FLongBoolProp)
              .Field("Color", TypeInfo_TColor(), &T::FColor)
              .Field("Created", TypeInfo_TDateTime(), &T::FCreated)
              .Field("Date", TypeInfo_TDateTime(), &T::FDate)
              .Field("Time", TypeInfo_TDateTime(), &T::FTime)
              .Property<TObject*>(
                  "Font", TFont::StaticClass().ClassTypeInfo(), [](const T& o) -> TObject* { return o.GetFont(); },
                  [](T& o, TObject* font) { AssignFontFrom(*o.FFont, font); })
              .Field("FontStyles", TypeInfo_TFontStyles(), &T::FFontStyles)
              .Field("Anchors", TypeInfo_TAnchors(), &T::FAnchors)
              .Field("BorderIcons", TypeInfo_TBorderIcons(), &T::FBorderIcons)
              .Field("Align", TypeInfo_TAlign(), &T::FAlign)
              .Field("Shift", TypeInfo_TShiftState(), &T::FShift)
              .Property<TObject*>(
                  "Glyph", TBitmap::StaticClass().ClassTypeInfo(), [](const T& o) -> TObject* { return o.GetGlyph(); },
                  [](T& o, TObject* glyph) { AssignGraphicFrom(*o.FGlyph, glyph); })
              .Property<TObject*>(
                  "Icon", TIcon::StaticClass().ClassTypeInfo(), [](const T& o) -> TObject* { return o.GetIcon(); },
                  [](T& o, TObject* icon) { AssignGraphicFrom(*o.FIcon, icon); })
              .Property<TObject*>(
                  "Picture", TPicture::StaticClass().ClassTypeInfo(),
                  [](const T& o) -> TObject* { return o.GetPicture(); },
                  [](T& o, TObject* picture) { AssignPictureFrom(*o.FPicture, picture); })
              .Field("MenuAnimation", forms::TypeInfo_TMenuAnimation(), &T::FMenuAnimation)
              .Field("GridOptions", TypeInfo_TGridOptions(), &T::FGridOptions)
              .Field("OpenOptions", TypeInfo_TOpenOptions(), &T::FOpenOptions)
              .Field("FontDialogOptions", TypeInfo_TFontDialogOptions(), &T::FFontDialogOptions)
              .Field("ColorDialogOptions", TypeInfo_TColorDialogOptions(), &T::FColorDialogOptions)
              .Field("PrintDialogOptions", TypeInfo_TPrintDialogOptions(), &T::FPrintDialogOptions)
              .Field("FindOptions", TypeInfo_TFindOptions(), &T::FFindOptions)
              .Creatable()
              .Build();
    // The static holds the description until the program ends, so callers may keep the reference.
    return *info;
}

TSampleComponent::TSampleComponent() = default;
TSampleComponent::~TSampleComponent() = default;

void TSampleComponent::SetShortStringProp(const std::string& value)
{
    constexpr size_t maxLength = 255;
    // The check comes before the assignment, so a refused text leaves the stored one as it was. A
    // size of 255 passes and 256 raises, since a ShortString keeps its length in one byte.
    if (value.size() > maxLength)
        throw ERangeError("A ShortString holds at most 255 characters; the text has " + std::to_string(value.size()));
    FShortStringProp = value;
}

void RegisterInspectorClasses()
{
    // The standard set goes in first, then this class on top of it.
    RegisterStandardClasses();
    RegisterClass(TSampleComponent::StaticClass());
}

}
