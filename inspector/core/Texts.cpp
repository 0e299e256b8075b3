#include "inspector/core/Texts.h"

#include <QCoreApplication>
#include <QString>

namespace inspector {

std::string TranslateText(const char* context, const char* text, const std::vector<std::string>& args)
{
    const std::string translated = QCoreApplication::translate(context, text).toStdString();
    // One pass over the text: what an argument brings in is never read for
    // placeholders again. A placeholder without its argument stays.
    std::string result;
    for (size_t pos = 0; pos < translated.size(); ++pos) {
        const char c = translated[pos];
        if (c == '%' && pos + 1 < translated.size() && translated[pos + 1] >= '1' && translated[pos + 1] <= '9') {
            const size_t index = static_cast<size_t>(translated[pos + 1] - '1');
            if (index < args.size()) {
                result += args[index];
                ++pos;
                continue;
            }
        }
        result += c;
    }
    return result;
}

}
