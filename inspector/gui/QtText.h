#pragma once

// The class library's single-byte texts are Latin-1.

#include <QString>

#include <string>

namespace inspector::gui {

inline QString ToQt(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// What Latin-1 cannot hold becomes "?".
inline std::string FromQt(const QString& text)
{
    return text.toLatin1().toStdString();
}

}
