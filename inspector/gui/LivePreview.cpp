/*
 * Tries a typed value on a throwaway copy, so the open form stays as it is. The form is written to
 * text and read back, a scratch model is put on the copy, and the selection is found again there
 * by name before the row's editor sets the text and reads back the value. A standard exception
 * raised on the way becomes the preview's text, with its class beside it.
 */
#include "inspector/gui/LivePreview.h"

#include "platform/formfile/FormFile.h"
#include "platform/SysUtils.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>
#include <vector>

namespace inspector::gui {

using namespace vcl;

std::string DescribeError(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->Message();
    return error.what();
}

std::string ErrorClassOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->ClassName();
    // A standard library exception by its type's name ("std::bad_alloc").
    int status = 0;
    // The demangled name comes from malloc, hence std::free as the deleter; when demangling fails,
    // the raw type name is returned.
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(error).name());
}

TPreview PreviewValue(const TInspectorModel& model, const std::string& path, const std::string& text)
{
    return PreviewValue(model, model.Selection(), path, text);
}

TPreview PreviewValue(const TInspectorModel& model, const std::vector<TPersistent*>& selected, const std::string& path,
    const std::string& text)
{
    try {
        const std::unique_ptr<TComponent> copy = ReadComponentText(WriteComponentText(model.Form()));
        // Declared after the copy so that it is destroyed first, since it works on the copy's
        // components.
        TInspectorModel scratch(*copy);
        std::vector<TPersistent*> selection;
        for (TPersistent* one : selected) {
            auto* component = dynamic_cast<TComponent*>(one);
            TComponent* counterpart = component ? scratch.FindComponent(component->Name()) : nullptr;
            // One selected object without a counterpart ends the whole preview; the class stays
            // empty because nothing was raised.
            if (!counterpart)
                return { "no preview for a component without a name", true, std::string() };
            selection.push_back(counterpart);
        }
        scratch.Select(std::move(selection));
        TInspectorRow* row = scratch.FindRow(path);
        if (!row)
            return { "no preview for this row", true, std::string() };
        row->Editor().SetValue(text);
        return { row->Editor().GetValue(), false, std::string() };
    } catch (const std::exception& e) {
        return { DescribeError(e), true, ErrorClassOf(e) };
    }
}

}
