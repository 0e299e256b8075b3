/*
 * Builds the texts of the assertion and system-error exceptions and maps the thread's errno to and
 * from an unsigned code. RaiseLastOSError turns that code into an EOSError, and
 * RaiseLastWin32Error is the same call under another name.
 */
#include "Exceptions.h"

#include <cerrno>
#include <climits>
#include <cstring>

namespace vcl {

namespace {

std::string AssertionText(const std::string& message, const std::string& fileName, int32_t lineNumber)
{
    const std::string text = message.empty() ? std::string("Assertion failed") : message;
    return text + " (" + fileName + ", line " + std::to_string(lineNumber) + ")";
}

}

// The base is initialised first, so the text is built from fileName before fileName is moved into
// the field.
EAssertionFailed::EAssertionFailed(std::string message, std::string fileName, int32_t lineNumber)
    : Exception(AssertionText(message, fileName, lineNumber))
    , FFileName(std::move(fileName))
    , FLineNumber(lineNumber)
{
}

EOSError::EOSError(uint32_t errorCode)
    : Exception("System error, code " + std::to_string(errorCode) + ": " + SysErrorMessage(errorCode))
    , FErrorCode(errorCode)
{
}

EOSError::EOSError(uint32_t errorCode, std::string message)
    : Exception(std::move(message))
    , FErrorCode(errorCode)
{
}

std::string SysErrorMessage(uint32_t errorCode)
{
    // The untranslated description: the text must not depend on the user's
    // message locale, and unknown codes get a text of our own.
    const char* text
        = errorCode <= static_cast<uint32_t>(INT_MAX) ? strerrordesc_np(static_cast<int>(errorCode)) : nullptr;
    if (text == nullptr)
        return "Unknown error " + std::to_string(errorCode);
    return text;
}

// The system keeps the last error of each thread in errno.
uint32_t GetLastError()
{
    return errno < 0 ? 0U : static_cast<uint32_t>(errno);
}

void SetLastError(uint32_t errorCode)
{
    // Codes above INT_MAX do not fit errno and are stored as INT_MAX: 4294967295 reads back as
    // 2147483647.
    errno = errorCode <= static_cast<uint32_t>(INT_MAX) ? static_cast<int>(errorCode) : INT_MAX;
}

void RaiseLastOSError()
{
    // Taken before any text is built, because later library calls may overwrite errno.
    const uint32_t code = GetLastError();
    if (code == 0)
        throw EOSError(0, "A call to a system function failed");
    throw EOSError(code);
}

void RaiseLastWin32Error()
{
    RaiseLastOSError();
}

void Assert(const std::string& message, const std::string& fileName, int32_t lineNumber)
{
    throw EAssertionFailed(message, fileName, lineNumber);
}

}
