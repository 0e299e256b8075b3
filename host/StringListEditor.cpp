/*
 * Gives string-list properties an editor that takes either assigned text or a dialog; both build a
 * temporary TStrings and hand it to SetObjectValue.
 */
#include "host/DsgnIntf.h"

#include "platform/Dialogs.h"
#include "platform/StringList.h"

namespace dsgn {

using namespace vcl;

VCL_CLASS_INFO(TStringListProperty, TClassProperty)

TPropertyAttributes TStringListProperty::GetAttributes()
{
    return (TClassProperty::GetAttributes() | paDialog) & ~(paSubProperties | paReadOnly);
}

std::string TStringListProperty::GetValue()
{
    return TClassProperty::GetValue();
}

void TStringListProperty::SetValue(const std::string& value)
{
    TStrings lines;
    lines.SetText(value);
    SetObjectValue(&lines);
}

void TStringListProperty::Edit()
{
    if (!Designer() || !Designer()->MayOpenDialog())
        return;
    TObject* current = GetObjectValue();
    if (!current || !current->Is<TStrings>())
        return;
    // The dialog edits a copy, so when it returns false the property keeps its old lines.
    TStrings lines;
    lines.Assign(static_cast<TStrings&>(*current));
    if (ExecuteStringListEditor(lines, GetName()))
        SetObjectValue(&lines);
}

}
