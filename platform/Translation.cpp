/*
 * Looks up interface texts through Qt's installed translators, giving UTF-8.
 */
#include "Translation.h"

#include <QCoreApplication>

namespace vcl {

std::string TranslateText(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text).toStdString();
}

}
