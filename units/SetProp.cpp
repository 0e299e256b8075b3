#include "units/SetProp.h"

#include "common/UnitCounter.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Grids.h"

#include <cstdint>

namespace SetProp {

namespace {
int32_t InitCount = 0;
}

using namespace vcl;

// ---- TSetEditProperty ---------------------------------------------------

VCL_CLASS_INFO(TSetEditProperty, BoolProp::TSetPropertyEx)

// A host may drop its editors while the pop-up is open (a new selection,
// rows made anew after a write). The pop-up then keeps the property and
// components it was opened for, so no click of the user is lost; when not
// even a copy can be made, it writes nothing more and closes.
TSetEditProperty::~TSetEditProperty()
{
    if (!FEditForm || FEditForm->FEditor != this)
        return;
    std::unique_ptr<TSetEditProperty> copy;
    try {
        copy = Copy();
    } catch (...) {
        copy.reset();
    }
    FEditForm->EditorDestroyed(std::move(copy));
}

std::unique_ptr<TSetEditProperty> TSetEditProperty::Copy() const
{
    auto copy = std::make_unique<TSetEditProperty>(Designer(), PropCount());
    for (int32_t index = 0; index < PropCount(); ++index) {
        const dsgn::TInstProp& entry = PropList()[static_cast<size_t>(index)];
        copy->SetPropEntry(index, entry.Instance, entry.PropInfo);
    }
    copy->Initialize();
    return copy;
}

void TSetEditProperty::Edit()
{
    // A pop-up that released itself is gone for the user, though it is not
    // freed yet; it lets go of this editor and a new one is made.
    if (FEditForm && FEditForm->Released()) {
        FEditForm->FEditor = nullptr;
        FEditForm = nullptr;
    }
    if (!FEditForm)
        FEditForm = forms::Application().InsertForm(std::make_unique<TSetEditForm>(*this));
    FEditForm->SetSetValue(GetOrdValue());
    FEditForm->Show();
}

dsgn::TPropertyAttributes TSetEditProperty::GetAttributes()
{
    return (TSetPropertyEx::GetAttributes() | dsgn::paDialog) & ~dsgn::paValueList;
}

// ---- The unit -------------------------------------------------------------

// The unit has nothing to build; it only keeps its count.
void Initialization()
{
    Vantor52::StartUnit(InitCount);
}

// A pop-up still open when the package goes would outlive its class's
// code; the last finalisation frees it.
void Finalization()
{
    if (Vantor52::StopUnit(InitCount))
        forms::Application().FreeForms(TSetEditForm::StaticClass());
}

void Register()
{
    const PTypeInfo types[] = {
        TypeInfo_TFontStyles(),
        TypeInfo_TBorderIcons(),
        forms::TypeInfo_TMenuAnimation(),
        TypeInfo_TAnchors(),
        TypeInfo_TGridOptions(),
        TypeInfo_TOpenOptions(),
        TypeInfo_TFontDialogOptions(),
        TypeInfo_TColorDialogOptions(),
        TypeInfo_TPrintDialogOptions(),
        TypeInfo_TFindOptions(),
    };
    for (const PTypeInfo type : types)
        dsgn::RegisterPropertyEditor(type, nullptr, std::string(), dsgn::EditorClass<TSetEditProperty>());
}

}
