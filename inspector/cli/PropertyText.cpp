/*
 * Turns a dotted path into one published property of a component, then reads or writes it as form
 * file text. Both entry points first resolve the path, walking from object to object and throwing
 * ECommandError at the first part that does not fit. Only then does the value go through the form
 * writer or reader, so a bad path stores nothing.
 */
#include "inspector/cli/PropertyText.h"

#include "platform/formfile/FormReader.h"
#include "platform/formfile/FormWriter.h"
#include "platform/TypInfo.h"

#include <vector>

namespace inspector {

using namespace vcl;

namespace {

struct TPropertyTarget {
    TObject* Instance = nullptr;
    PPropInfo Prop = nullptr;
    // The path with each part spelt as its class publishes it.
    std::string Path;
};

// Empty parts are kept: "Font..Size" gives "Font", "" and "Size", and an empty path gives one
// empty part, so the result is never empty.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

bool IsObjectProperty(PPropInfo prop)
{
    return prop->PropType && prop->PropType->Kind == TTypeKind::tkClass;
}

// For "Font.Size" the first pass moves Instance to the object held in Font and the second sets
// Prop to Size, so Instance ends as the direct holder of Prop, not the component.
TPropertyTarget Resolve(const TComponent& component, const std::string& path)
{
    const std::vector<std::string> parts = SplitPath(path);
    TPropertyTarget target;
    // The properties are reached by reading only; writing them is the caller's choice.
    target.Instance = const_cast<TComponent*>(&component);
    for (size_t i = 0; i < parts.size(); ++i) {
        const PPropInfo prop = GetPropInfo(target.Instance, parts[i]);
        if (!prop)
            throw ECommandError(
                target.Instance->ClassName() + " has no property '" + vcl::MessageExcerpt(parts[i]) + "'");
        target.Path += (i ? "." : "") + prop->Name;
        if (i + 1 == parts.size()) {
            if (IsObjectProperty(prop))
                throw ECommandError(
                    component.Name() + "." + target.Path + " holds an object; name one of its properties");
            target.Prop = prop;
            return target;
        }
        if (!IsObjectProperty(prop))
            throw ECommandError(component.Name() + "." + target.Path + " has no sub-properties");
        TObject* sub = GetObjectProp(target.Instance, prop);
        if (!sub)
            throw ECommandError(component.Name() + "." + target.Path + " holds no object");
        target.Instance = sub;
    }
    // Not reached: there is at least one part, and the last one returns or throws above.
    return target;
}

}

std::string GetPropertyText(const TComponent& component, const std::string& path)
{
    const TPropertyTarget target = Resolve(component, path);
    return PropertyValueText(*target.Instance, target.Prop);
}

void SetPropertyText(TComponent& component, const std::string& path, const std::string& text)
{
    const TPropertyTarget target = Resolve(component, path);
    ReadPropertyValue(*target.Instance, target.Prop, text);
}

}
