/*
 * Reads and writes a settings file in the INI syntax of Qt's own settings, while keeping the lines
 * it does not change as they were. Parse cuts the content into entries that hold a raw line and,
 * where it has them, its section, key and still escaped value. The reading methods look up the
 * last entry of a key and decode its value for the type asked for; the setters encode a value and
 * hand it to Set, which replaces or inserts a line. Changes stay in memory until Save joins the
 * raw lines and writes them out, and UpdateSettings does the whole round of reading, changing and
 * saving.
 */
#include "inspector/gui/Settings.h"

#include "inspector/gui/Translate.h"
#include "platform/AtomicFile.h"
#include "platform/FileContent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace inspector::gui {

namespace {

// ---- Values as Qt's settings write them --------------------------------------

const char HexDigits[] = "0123456789ABCDEF";

bool IsHexDigit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// One text of a value: the characters that would end or split the value,
// or are no plain printable ones, as escapes; a value with a ';', ',' or
// '=' or blanks at its ends in double quotes. `asBytes` writes every
// character from 0x7F up as an escape (a byte array's Latin-1 text), else
// as UTF-8.
void AppendEscaped(const QString& text, bool asBytes, QByteArray& out)
{
    // The output may already hold earlier texts of a list, so the opening quote goes in here and
    // not at its front.
    const qsizetype start = out.size();
    bool quote = false;
    // After a numeric escape a hex digit would read as part of it.
    bool escapeHexDigit = false;
    // The encoder keeps state between calls: it holds back the first half of a surrogate pair
    // until the second comes in the next round, so characters beyond U+FFFF are written whole.
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        quote = quote || c == ';' || c == ',' || c == '=';
        // The flag stays set, so a run of hex digits is escaped to its end: U+0001 followed by
        // "AB" becomes \x1\x41\x42, where \x1AB would read as one character.
        if (escapeHexDigit && IsHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case '\0':
            out += "\\0";
            escapeHexDigit = true;
            break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            if (c <= 0x1F || (c >= 0x7F && asBytes)) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeHexDigit = true;
            } else if (c >= 0x7F) {
                out += toUtf8(QStringView(&qc, 1));
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    // Unquoted, a ';' would start a comment, a ',' would split the text, and Decode would drop
    // blanks at its ends. An empty text stays empty, without quotes.
    if (quote || (start < out.size() && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// A text that starts with '@' would read as a typed value; another '@'
// before it keeps it a text.
QString AsPlainText(const QString& text)
{
    return text.startsWith('@') ? '@' + text : text;
}

QString FromPlainText(const QString& text)
{
    return text.startsWith("@@") ? text.mid(1) : text;
}

// A value as read: its texts, and whether it was a list (texts separated
// by commas) or a single text.
struct TDecoded {
    // After Decode there is at least one text, an empty one for an empty value. List tells the
    // value a, with its comma (two texts, the last empty) from a plain a.
    QStringList Items;
    bool List = false;
};

// Splits and unescapes a value, the inverse of AppendEscaped: quotes group,
// escapes are those of C (\x with any count of hex digits, octal escapes),
// blanks at the unquoted ends of each text go.
TDecoded Decode(const QByteArray& value)
{
    TDecoded result;
    QString current;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    bool inQuotes = false;
    bool quoted = false;
    // Blanks at the end of `current` from here on were unquoted.
    qsizetype chopFrom = 0;
    // Only blanks that stand as such go: after an escaped tab chopFrom lies past the tab, so the
    // tab stays while an unquoted blank behind it is dropped.
    auto chop = [&] {
        if (quoted)
            return;
        qsizetype end = current.size();
        while (end > chopFrom && (current.at(end - 1) == ' ' || current.at(end - 1) == '\t'))
            --end;
        current.truncate(end);
    };
    auto skipBlanks = [&](qsizetype& at) {
        while (at < value.size() && (value.at(at) == ' ' || value.at(at) == '\t'))
            ++at;
    };
    qsizetype i = 0;
    skipBlanks(i);
    while (i < value.size()) {
        const char c = value.at(i);
        if (c == '\\') {
            if (++i >= value.size())
                break;
            const char escape = value.at(i++);
            static const char simple[][2] = { { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' }, { 'n', '\n' },
                { 'r', '\r' }, { 't', '\t' }, { 'v', '\v' }, { '"', '"' }, { '?', '?' }, { '\'', '\'' },
                { '\\', '\\' } };
            // An escape that fits none of the cases is dropped together with its character, so \q
            // gives nothing.
            bool known = false;
            for (const auto& pair : simple) {
                if (escape == pair[0]) {
                    current += QLatin1Char(pair[1]);
                    known = true;
                    break;
                }
            }
            if (!known && escape == 'x' && i < value.size() && IsHexDigit(static_cast<unsigned char>(value.at(i)))) {
                // Only the low 16 bits are kept when more digits follow: \x12345 gives U+2345.
                char16_t code = 0;
                while (i < value.size() && IsHexDigit(static_cast<unsigned char>(value.at(i))))
                    code = static_cast<char16_t>((code << 4) + HexValue(value.at(i++)));
                current += QChar(code);
            } else if (!known && escape >= '0' && escape <= '7') {
                // Octal digits add up the same way: \101 is (1 * 8 + 0) * 8 + 1 = 65, an 'A'.
                char16_t code = static_cast<char16_t>(escape - '0');
                while (i < value.size() && value.at(i) >= '0' && value.at(i) <= '7')
                    code = static_cast<char16_t>((code << 3) + (value.at(i++) - '0'));
                current += QChar(code);
            } else if (!known && (escape == '\n' || escape == '\r')) {
                // A line continued on the next.
                if (i < value.size() && (value.at(i) == '\n' || value.at(i) == '\r') && value.at(i) != escape)
                    ++i;
            }
            chopFrom = current.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks(i);
                chopFrom = current.size();
            }
        } else if (c == ',' && !inQuotes) {
            chop();
            result.List = true;
            result.Items << current;
            current.clear();
            quoted = false;
            chopFrom = 0;
            ++i;
            skipBlanks(i);
        } else {
            // Takes everything up to the next character with a meaning in one go. The decoder
            // would also carry an unfinished UTF-8 sequence over to the next run.
            qsizetype end = i + 1;
            while (end < value.size() && value.at(end) != '\\' && value.at(end) != '"'
                && (value.at(end) != ',' || inQuotes))
                ++end;
            current += fromUtf8(QByteArrayView(value).sliced(i, end - i));
            i = end;
        }
    }
    // The last text has no comma after it. It is added even when empty, which lets TextList read
    // Items.front() without a test.
    chop();
    result.Items << current;
    return result;
}

// A key's or a section's name: %XX and %UXXXX escapes, '\' for '/'.
QString DecodeKey(const QByteArray& key)
{
    QString result;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    for (qsizetype i = 0; i < key.size();) {
        const char c = key.at(i);
        if (c == '\\') {
            result += '/';
            ++i;
            continue;
        }
        if (c == '%' && i + 1 < key.size()) {
            // %20 gives a blank and %U20AC a euro sign. Where digits are missing or not
            // hexadecimal, the '%' goes to the run below and stays in the name as written; that
            // run takes at least one character, so the loop moves on.
            const qsizetype first = key.at(i + 1) == 'U' ? i + 2 : i + 1;
            const qsizetype digits = key.at(i + 1) == 'U' ? 4 : 2;
            bool ok = first + digits <= key.size();
            const ushort code = ok ? key.mid(first, digits).toUShort(&ok, 16) : 0;
            if (ok) {
                result += QChar(code);
                i = first + digits;
                continue;
            }
        }
        qsizetype end = i + 1;
        while (end < key.size() && key.at(end) != '\\' && key.at(end) != '%')
            ++end;
        result += fromUtf8(QByteArrayView(key).sliced(i, end - i));
        i = end;
    }
    return result;
}

QByteArray EncodeKey(const QString& key)
{
    QByteArray result;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            result += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == '.') {
            result += static_cast<char>(c);
        } else if (c <= 0xFF) {
            // A blank becomes %20. U+20AC, being above 0xFF, becomes %U20AC, its four digits
            // written from the highest down.
            result += '%';
            result += HexDigits[c / 16];
            result += HexDigits[c % 16];
        } else {
            result += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                result += HexDigits[(c >> shift) & 15];
        }
    }
    return result;
}

// "Group/Name" as its section and its name; a key without a group is in
// the file's "General" section, which reads as no section.
std::pair<QString, QString> SplitKey(const QString& key)
{
    // The last '/' divides, so groups can nest: "A/B/Width" has the section "A/B" and the name
    // "Width".
    const qsizetype slash = key.lastIndexOf('/');
    if (slash < 0)
        return { QString(), key };
    return { key.left(slash), key.mid(slash + 1) };
}

QString SectionName(const QByteArray& header)
{
    // [General], in upper or lower case, means no section; a section that really has this name is
    // read from [%General] and loses just the '%'.
    const QByteArray name = header.trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.mid(1));
    return DecodeKey(name);
}

bool IsValidUtf8(const QByteArray& bytes)
{
    // Stateless, so a sequence cut off at the end counts as an error instead of waiting for more
    // bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs only when the result is turned into a QString, so hasError() would have
    // nothing to tell without this line.
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// ---- The file's lines ---------------------------------------------------------

// The end of the line that starts at `from`: past its line end, which a
// backslash escapes and double quotes enclose.
qsizetype LineEnd(const QByteArray& content, qsizetype from)
{
    // A quote that is not closed takes in the rest of the content as one line. While bytes are
    // left the result lies past the start, so Parse's loop moves on.
    bool inQuotes = false;
    for (qsizetype i = from; i < content.size(); ++i) {
        const char c = content.at(i);
        if (c == '\\' && i + 1 < content.size()) {
            ++i;
            if ((content.at(i) == '\r' && i + 1 < content.size() && content.at(i + 1) == '\n'))
                ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if ((c == '\n' || c == '\r') && !inQuotes) {
            return c == '\r' && i + 1 < content.size() && content.at(i + 1) == '\n' ? i + 2 : i + 1;
        }
    }
    return content.size();
}

// The first of the `stops` characters outside quotes and escapes, -1 for
// none.
qsizetype FindOutsideQuotes(const QByteArray& text, const char* stops)
{
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // strchr also finds the terminator of its string, so without the test below a NUL byte
        // would count as a stop.
        const char c = text.at(i);
        if (c == '\\')
            ++i;
        else if (c == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && c != '\0' && std::strchr(stops, c))
            return i;
    }
    return -1;
}

// Where the line's text ends: before its line end, or at a ';', which
// begins a comment.
qsizetype TextEnd(const QByteArray& line)
{
    const qsizetype end = FindOutsideQuotes(line, ";\n\r");
    return end < 0 ? line.size() : end;
}

QString ReadProblem(const vcl::Exception& error)
{
    return translate("Settings", "The settings were not read: %1").arg(QString::fromStdString(error.Message()));
}

}

QString SettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vantor52/Inspector.ini";
}

TSettingsFile::TSettingsFile(QString path)
    : FPath(std::move(path))
{
    const std::string name = QFile::encodeName(FPath).toStdString();
    // Zeroed, so the mode looked at after a failed read is defined even when stat failed for
    // another reason than a missing file.
    struct stat status { };
    // A missing file is no problem to report: the settings start without entries. Other errors of
    // stat are left to the read below.
    if (::stat(name.c_str(), &status) != 0 && errno == ENOENT)
        return;
    QByteArray content;
    try {
        const std::string read = vcl::ReadFileContent(name, SizeLimit);
        content = QByteArray(read.data(), static_cast<qsizetype>(read.size()));
    } catch (const vcl::Exception& error) {
        FProblem = ReadProblem(error);
        // A device or a pipe is written into, never replaced, and holds
        // nothing that a write would lose; anything else is left alone.
        FReplaceable = !vcl::NonRegularKind(status.st_mode).empty();
        return;
    }
    Parse(content);
}

void TSettingsFile::Parse(const QByteArray& content)
{
    // A byte order mark before the first line is no part of it.
    const qsizetype start = content.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Kept as an entry without a key, so Save writes the mark back.
    if (start > 0)
        FEntries.push_back({ content.left(start), {}, {}, {}, false });
    QString section;
    int lineNumber = 1;
    int damaged = 0;
    int firstDamaged = 0;
    for (qsizetype at = start; at < content.size();) {
        const qsizetype end = LineEnd(content, at);
        // Raw holds the line with its blanks, comment and line end, so the Raw texts joined give
        // the content back byte for byte. A damaged line is kept as well, but without a key:
        // lookups pass over it and Save still writes it.
        TEntry entry { content.mid(at, end - at), section, {}, {}, false };
        const QByteArray text = entry.Raw.left(TextEnd(entry.Raw)).trimmed();
        bool broken = !IsValidUtf8(entry.Raw) || entry.Raw.contains('\0');
        if (!broken && text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            broken = close < 0;
            if (!broken) {
                // The section holds for the lines that follow, up to the next header; a damaged
                // header leaves the former section in force.
                section = SectionName(text.mid(1, close - 1));
                entry.Section = section;
                entry.Header = true;
            }
        } else if (!broken && !text.isEmpty() && !text.startsWith('#')) {
            const qsizetype equals = FindOutsideQuotes(text, "=");
            const QByteArray key = equals > 0 ? text.left(equals).trimmed() : QByteArray();
            broken = key.isEmpty();
            if (!broken) {
                entry.Key = DecodeKey(key);
                entry.Value = text.mid(equals + 1);
            }
        }
        if (broken && damaged++ == 0)
            firstDamaged = lineNumber;
        // An entry can span several lines of the file, through quotes or an escaped line end. Its
        // LFs are counted, so CR LF counts once; an entry that has only CRs counts as one line.
        lineNumber += static_cast<int>(entry.Raw.count('\n') + (entry.Raw.count('\n') == 0 && entry.Raw.contains('\r')));
        FEntries.push_back(std::move(entry));
        at = end;
    }
    if (damaged == 1) {
        FProblem = translate("Settings", "Line %2 of the settings file \"%1\" is damaged and was ignored")
                       .arg(FPath)
                       .arg(firstDamaged);
    } else if (damaged > 1) {
        // Each arg fills the lowest-numbered marker left, so the calls go path, line, count,
        // though the text names the count first.
        FProblem = translate("Settings", "%3 lines of the settings file \"%1\" are damaged and were ignored, the "
                                         "first is line %2")
                       .arg(FPath)
                       .arg(firstDamaged)
                       .arg(damaged);
    }
}

const TSettingsFile::TEntry* TSettingsFile::Find(const QString& key) const
{
    const auto [section, name] = SplitKey(key);
    // The last of the same name counts, as Qt reads it.
    for (auto entry = FEntries.rbegin(); entry != FEntries.rend(); ++entry) {
        if (!entry->Key.isEmpty() && entry->Key == name && entry->Section == section)
            return &*entry;
    }
    return nullptr;
}

std::optional<QString> TSettingsFile::Text(const QString& key) const
{
    const TEntry* entry = Find(key);
    const TDecoded decoded = entry ? Decode(entry->Value) : TDecoded();
    const QString text = decoded.Items.value(0);
    // A list is no single text, and neither is a typed value such as @ByteArray(...); only a
    // doubled '@' marks a text that begins with one.
    if (!entry || decoded.List || (text.startsWith('@') && !text.startsWith("@@")))
        return std::nullopt;
    return FromPlainText(text);
}

std::optional<QStringList> TSettingsFile::TextList(const QString& key) const
{
    const TEntry* entry = Find(key);
    if (!entry)
        return std::nullopt;
    const TDecoded decoded = Decode(entry->Value);
    // A single text reads as a list of one. @Invalid() is what SetTextList writes for an empty
    // list; with another typed value there is no list to give.
    if (!decoded.List) {
        const QString& text = decoded.Items.front();
        if (text == "@Invalid()")
            return QStringList();
        if (text.startsWith('@') && !text.startsWith("@@"))
            return std::nullopt;
    }
    QStringList list;
    for (const QString& item : decoded.Items)
        list << FromPlainText(item);
    return list;
}

std::optional<QByteArray> TSettingsFile::Bytes(const QString& key) const
{
    const TEntry* entry = Find(key);
    const TDecoded decoded = entry ? Decode(entry->Value) : TDecoded();
    const QString text = decoded.Items.value(0);
    if (!entry || decoded.List || !text.startsWith("@ByteArray(") || !text.endsWith(')'))
        return std::nullopt;
    // The opening part is 11 characters long and the ')' one more: @ByteArray(ab) has 14, so 14 -
    // 12 = 2 remain. Each character up to U+00FF turns back into one byte.
    return QStringView(text).sliced(11, text.size() - 12).toLatin1();
}

std::optional<int> TSettingsFile::Integer(const QString& key) const
{
    const std::optional<QString> text = Text(key);
    bool ok = false;
    // Without a text ok stays false, and a number that does not fit an int makes it false too.
    const int value = text ? text->trimmed().toInt(&ok) : 0;
    return ok ? std::optional<int>(value) : std::nullopt;
}

void TSettingsFile::SetTextList(const QString& key, const QStringList& list)
{
    QByteArray value;
    // Written without AsPlainText, since it has to read back as a typed value. The texts of a list
    // do go through it: a;b and @c become "a;b", @@c.
    if (list.isEmpty())
        value = "@Invalid()";
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            value += ", ";
        AppendEscaped(AsPlainText(list.at(i)), false, value);
    }
    Set(key, value);
}

void TSettingsFile::SetBytes(const QString& key, const QByteArray& bytes)
{
    QByteArray value;
    // A byte becomes the character of the same number, and those from 0x7F up are written as
    // escapes, so the line stays valid UTF-8, which Parse demands: byte 0xFF becomes \xff.
    AppendEscaped("@ByteArray(" + QString::fromLatin1(bytes) + ")", true, value);
    Set(key, value);
}

void TSettingsFile::SetInteger(const QString& key, int value)
{
    Set(key, QByteArray::number(value));
}

void TSettingsFile::Set(const QString& key, const QByteArray& value)
{
    const auto [section, name] = SplitKey(key);
    // The line is made anew as a whole, so a comment behind the old value goes with it.
    const QByteArray line = EncodeKey(name) + "=" + value + "\n";
    if (const TEntry* found = Find(key)) {
        // The index turns Find's const pointer into an entry that can be changed. Of several
        // entries with this key it is the last, the one that is read back.
        TEntry& entry = FEntries[static_cast<size_t>(found - FEntries.data())];
        entry.Raw = line;
        entry.Value = value;
        return;
    }
    // After the last value or header of its section, else in a section of
    // its own at the end.
    auto endLine = [](TEntry& entry) {
        if (!entry.Raw.endsWith('\n') && !entry.Raw.endsWith('\r'))
            entry.Raw += '\n';
    };
    // Comments and blank lines do not count, so those that close a section stay behind the new
    // value. Where a section occurs twice, the value goes to its later part.
    std::optional<size_t> after;
    for (size_t i = 0; i < FEntries.size(); ++i) {
        const TEntry& entry = FEntries[i];
        if (entry.Section == section && (entry.Header || !entry.Key.isEmpty()))
            after = i;
    }
    TEntry entry { line, section, name, value, false };
    if (after) {
        endLine(FEntries[*after]);
        FEntries.insert(FEntries.begin() + static_cast<std::ptrdiff_t>(*after) + 1, std::move(entry));
        return;
    }
    // With no entries yet, Grid/Width set to 5 gives the lines [Grid] and Width=5; otherwise a
    // blank line comes before the header.
    if (!FEntries.empty()) {
        endLine(FEntries.back());
        FEntries.push_back({ "\n", section, {}, {}, false });
    }
    const QByteArray header = "[" + (section.isEmpty() ? QByteArray("General") : EncodeKey(section)) + "]\n";
    FEntries.push_back({ header, section, {}, {}, true });
    FEntries.push_back(std::move(entry));
}

void TSettingsFile::Save() const
{
    // Without this test, a file whose content is unknown would be replaced by just the entries set
    // since.
    if (!FReplaceable)
        throw ESettingsError(
            translate("Settings", "The settings were not saved: the file \"%1\" could not be read, so it is left as it is")
                .arg(FPath)
                .toStdString());
    QByteArray content;
    for (const TEntry& entry : FEntries)
        content += entry.Raw;
    // The result of mkpath below is not tested: a folder that could not be made shows when the
    // write fails. Callers get a failed write as an ESettingsError.
    const std::string name = QFile::encodeName(FPath).toStdString();
    try {
        // The folder is made on the first save, as for a new user.
        QDir().mkpath(QFileInfo(FPath).absolutePath());
        vcl::WriteFileAtomically(name, content.toStdString());
    } catch (const vcl::Exception& error) {
        throw ESettingsError(translate("Settings", "The settings were not saved: %1")
                                 .arg(QString::fromStdString(error.Message()))
                                 .toStdString());
    }
}

void UpdateSettings(const std::function<void(TSettingsFile&)>& change, const QString& path)
{
    // Reads the file anew for each change, so lines written elsewhere since an earlier read are
    // kept. If the change throws, nothing is saved.
    TSettingsFile settings(path);
    change(settings);
    settings.Save();
}

}
