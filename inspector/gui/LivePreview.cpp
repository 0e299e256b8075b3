#include "inspector/gui/LivePreview.h"

#include "platform/FormFile.h"
#include "platform/SysUtils.h"

#include <memory>
#include <vector>

namespace inspector::gui {

using namespace vcl;

std::string DescribeError(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return std::string(own->ClassName()) + ": " + own->Message();
    return std::string("Exception: ") + error.what();
}

TPreview PreviewValue(const TInspectorModel& model, const std::string& path, const std::string& text)
{
    try {
        const std::unique_ptr<TComponent> copy = ReadComponentText(WriteComponentText(model.Form()));
        TInspectorModel scratch(*copy);
        std::vector<TPersistent*> selection;
        for (TPersistent* selected : model.Selection()) {
            auto* component = dynamic_cast<TComponent*>(selected);
            TComponent* counterpart = component ? scratch.FindComponent(component->Name()) : nullptr;
            if (!counterpart)
                return { "no preview for a component without a name", true };
            selection.push_back(counterpart);
        }
        scratch.Select(std::move(selection));
        TInspectorRow* row = scratch.FindRow(path);
        if (!row)
            return { "no preview for this row", true };
        row->Editor().SetValue(text);
        return { row->Editor().GetValue(), false };
    } catch (const std::exception& e) {
        return { DescribeError(e), true };
    }
}

}
