#pragma once

// The class library's single-byte texts are UTF-8.

#include <QString>

#include <string>

namespace inspector::gui {

inline QString ToQt(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text)
{
    return text.toUtf8().toStdString();
}

}
