#pragma once

// The window's texts in the user's language. Each file names its own
// context in the call, where lupdate reads it with the text.

#include <QCoreApplication>
#include <QString>

namespace inspector::gui {

inline QString translate(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// With %n as `count`, in the plural form the language has for it.
inline QString translate(const char* context, const char* text, const char* disambiguation, int count)
{
    return QCoreApplication::translate(context, text, disambiguation, count);
}

}
