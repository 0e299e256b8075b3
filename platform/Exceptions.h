#pragma once

// The class library's exception classes. Every failure the class library,
// the editor framework or the package reports is one of these; the host
// shows `ClassName()` and `Message()`.

#include <cstdint>
#include <exception>
#include <string>

namespace vcl {

class Exception : public std::exception {
public:
    explicit Exception(std::string message)
        : FMessage(std::move(message))
    {
    }

    const std::string& Message() const noexcept { return FMessage; }
    void SetMessage(std::string message) { FMessage = std::move(message); }

    virtual const char* ClassName() const noexcept { return "Exception"; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// Declares an exception class with its run-time class name and the default
// message it carries when raised without one of its own.
#define VCL_DECLARE_EXCEPTION(Name, Base, DefaultMessage)                                                              \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        explicit Name(std::string message = DefaultMessage)                                                            \
            : Base(std::move(message))                                                                                 \
        {                                                                                                              \
        }                                                                                                              \
        const char* ClassName() const noexcept override { return #Name; }                                              \
    };

VCL_DECLARE_EXCEPTION(EConvertError, Exception, "Invalid conversion")
VCL_DECLARE_EXCEPTION(EExternal, Exception, "External exception")
VCL_DECLARE_EXCEPTION(EIntError, EExternal, "Integer error")
VCL_DECLARE_EXCEPTION(ERangeError, EIntError, "Range check error")
VCL_DECLARE_EXCEPTION(EIntOverflow, EIntError, "Integer overflow")
VCL_DECLARE_EXCEPTION(EDivByZero, EIntError, "Division by zero")
VCL_DECLARE_EXCEPTION(EMathError, EExternal, "Floating point error")
VCL_DECLARE_EXCEPTION(EZeroDivide, EMathError, "Floating point division by zero")
VCL_DECLARE_EXCEPTION(EOverflow, EMathError, "Floating point overflow")
VCL_DECLARE_EXCEPTION(EInvalidOp, EMathError, "Invalid floating point operation")
VCL_DECLARE_EXCEPTION(EAbstractError, Exception, "Abstract Error")
VCL_DECLARE_EXCEPTION(EInvalidCast, Exception, "Invalid class typecast")
VCL_DECLARE_EXCEPTION(EListError, Exception, "List index out of bounds")
VCL_DECLARE_EXCEPTION(EVariantError, Exception, "Invalid variant type conversion")
VCL_DECLARE_EXCEPTION(EStackOverflow, EExternal, "Stack overflow")
VCL_DECLARE_EXCEPTION(EStreamError, Exception, "Stream error")
VCL_DECLARE_EXCEPTION(EReadError, EStreamError, "Error reading stream")
VCL_DECLARE_EXCEPTION(EWriteError, EStreamError, "Error writing stream")
VCL_DECLARE_EXCEPTION(EPropertyError, Exception, "Property error")
VCL_DECLARE_EXCEPTION(EClassNotFound, Exception, "Class not found")
VCL_DECLARE_EXCEPTION(EParserError, Exception, "Error reading form file")
VCL_DECLARE_EXCEPTION(EInvalidGraphic, Exception, "Invalid graphic")

// An assertion failure names the source file and line it was raised for.
class EAssertionFailed : public Exception {
public:
    EAssertionFailed(std::string message, std::string fileName, int32_t lineNumber);

    const std::string& FileName() const noexcept { return FFileName; }
    int32_t LineNumber() const noexcept { return FLineNumber; }
    const char* ClassName() const noexcept override { return "EAssertionFailed"; }

private:
    std::string FFileName;
    int32_t FLineNumber = 0;
};

// The exception for a failed system call: the system's error code and its text.
class EOSError : public Exception {
public:
    explicit EOSError(uint32_t errorCode);
    EOSError(uint32_t errorCode, std::string message);

    uint32_t ErrorCode() const noexcept { return FErrorCode; }
    const char* ClassName() const noexcept override { return "EOSError"; }

private:
    uint32_t FErrorCode = 0;
};

// Text of a system error code, as the last-error exception shows it.
std::string SysErrorMessage(uint32_t errorCode);

// The last failed system call's code, kept per thread as the system keeps it.
uint32_t GetLastError();
void SetLastError(uint32_t errorCode);

// Raises EOSError for the last failed system call.
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastWin32Error();

// Raises EAssertionFailed: "MESSAGE (FILE, line LINE)".
[[noreturn]] void Assert(const std::string& message, const std::string& fileName, int32_t lineNumber);

}
