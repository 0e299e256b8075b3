/*
 * Passes each dialog request to the registered widget-set part, once a GUI application is
 * required. SetDialogsPart stores a raw pointer, and DialogsPart looks it up again on each call,
 * so a newly set part takes effect at once.
 */
#include "Dialogs.h"

#include "DialogsPart.h"
#include "GuiStart.h"
#include "WidgetSet.h"

namespace vcl {

namespace {

TDialogsPart* GDialogsPart = nullptr;

}

void SetDialogsPart(TDialogsPart* part)
{
    GDialogsPart = part;
}

TDialogsPart& DialogsPart()
{
    return WidgetSetPart(GDialogsPart, "dialogs");
}

bool ExecuteStringListEditor(TStrings& lines, const std::string& title)
{
    RequireGuiApplication();
    return DialogsPart().ExecuteStringListEditor(lines, title);
}

bool ExecuteFontDialog(TFont& font)
{
    RequireGuiApplication();
    return DialogsPart().ExecuteFontDialog(font);
}

bool ExecuteColorDialog(TColor& color)
{
    RequireGuiApplication();
    return DialogsPart().ExecuteColorDialog(color);
}

}
