/*
 * Connects form files to the text reader and writer: reading loads the whole file as unconverted
 * bytes before parsing starts, and writing completes the text in memory before the atomic writer
 * touches the target.
 */
#include "FormFile.h"

#include "AtomicFile.h"
#include "Exceptions.h"

#include <cerrno>
#include <fstream>
#include <sstream>

namespace vcl {

std::unique_ptr<TComponent> ReadComponentFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EReadError("Cannot open file \"" + path + "\": " + SystemErrorText(errno));
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad())
        throw EReadError("Cannot read file \"" + path + "\": " + SystemErrorText(errno));
    return ReadComponentText(content.str());
}

void WriteComponentFile(const std::string& path, const TComponent& root)
{
    WriteFileAtomically(path, WriteComponentText(root));
}

}
