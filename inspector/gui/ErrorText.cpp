/*
 * Turns a caught exception into the texts the window shows, its message and its class name, asking
 * the vcl Exception when it is one and falling back to what() and the type's name otherwise.
 */
#include "inspector/gui/ErrorText.h"

#include "platform/SysUtils.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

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
    // __cxa_demangle allocates its result with malloc, so the pointer releases it with free.
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(error).name());
}

}
