#pragma once

// Texts and bytes between the class library's types and Qt Core's, for
// the class library's own sources. Single-byte texts are UTF-8.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace vcl::detail {

inline QString ToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQString(const QString& text)
{
    return text.toUtf8().toStdString();
}

inline QByteArray ToByteArray(const std::vector<uint8_t>& data)
{
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

inline std::vector<uint8_t> FromByteArray(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    return std::vector<uint8_t>(bytes, bytes + data.size());
}

}
