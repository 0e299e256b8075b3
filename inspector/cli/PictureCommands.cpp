// The commands on pictures and drawings: load and clear a graphic or
// picture property, draw a row's value cell or its drop-down list into an
// image file.

#include "inspector/cli/CommandContext.h"

#include "host/PictureEditors.h"
#include "inspector/core/Texts.h"
#include "platform/SysUtils.h"

#include <QCoreApplication>

#include <memory>

namespace inspector::batch {

using namespace vcl;

namespace {

// The picture editing of the graphic or picture property the argument
// names: a row of the selection, whose editor writes every selected
// component, else COMP.PROP, one component's property. The rows are made
// anew afterwards, also when the editor raised.
template<typename Action>
void EditPicture(TCommandContext& context, Action action)
{
    const std::string& arg = context.Args[1];
    const auto edit = [&](dsgn::TPropertyEditor& editor) {
        auto* editing = dynamic_cast<dsgn::IPictureEditing*>(&editor);
        if (!editing)
            throw ECommandError(
                Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "'%1' is no graphic or picture property"), arg));
        try {
            std::vector<TPersistent*> components;
            for (int32_t i = 0; i < editor.PropCount(); ++i)
                components.push_back(editor.GetComponent(i));
            context.Document().Write(components, { editor.GetPropInfo()->Name }, [&] { action(*editing); });
        } catch (...) {
            context.Model().Rebuild();
            throw;
        }
        context.Model().Rebuild();
    };
    if (TInspectorRow* row = context.Model().Selection().empty() ? nullptr : context.Model().FindRow(arg))
        return edit(row->Editor());
    const std::pair<TComponent*, std::string> named = PropertyArgument(context);
    std::unique_ptr<dsgn::TPropertyEditor> found;
    dsgn::GetComponentProperties(
        context.Model().Designer(), { named.first }, [&](std::unique_ptr<dsgn::TPropertyEditor> editor) {
            if (editor && !found && SameText(editor->GetName(), named.second))
                found = std::move(editor);
        });
    if (!found)
        throw ECommandError(Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "no row or property '%1'"), arg));
    edit(*found);
}

}

void RunLoad(TCommandContext& context)
{
    EditPicture(context, [&](dsgn::IPictureEditing& editing) { editing.LoadFromFile(context.Args[2]); });
}

void RunClear(TCommandContext& context)
{
    EditPicture(context, [](dsgn::IPictureEditing& editing) { editing.Clear(); });
}

void RunDraw(TCommandContext& context)
{
    const bool selected = context.Count() == 5;
    if (selected && context.Args[5] != "selected")
        throw ECommandError(TranslateText("BatchInterpreter",
            QT_TRANSLATE_NOOP("BatchInterpreter", "expected 'selected', not '%1'; usage: %2"),
            { context.Args[5], context.Command.Usage }));
    TInspectorRow& row = context.Row(context.Args[1]);
    const int32_t width = ReadSize(context.Args[3], "W");
    const int32_t height = ReadSize(context.Args[4], "H");
    TInspectorModel::DrawValueBitmap(row, width, height, selected)->SaveToFile(context.Args[2]);
}

void RunList(TCommandContext& context)
{
    const int32_t width = context.Count() == 3 ? ReadSize(context.Args[3], "W") : 0;
    TInspectorModel::DrawValueListBitmap(context.Row(context.Args[1]), width)->SaveToFile(context.Args[2]);
}

}
