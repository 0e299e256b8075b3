#pragma once

// A file descriptor closed on every path out. Private to the class library.

#include <cerrno>

#include <unistd.h>

namespace vcl::detail {

struct TFileHandle {
    int Value = -1;

    TFileHandle() = default;
    explicit TFileHandle(int value)
        : Value(value)
    {
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    ~TFileHandle() { Close(); }

    // Closes it now; 0 or the system error code.
    int Close()
    {
        if (Value < 0)
            return 0;
        const int result = ::close(Value);
        Value = -1;
        return result == 0 ? 0 : errno;
    }
};

}
