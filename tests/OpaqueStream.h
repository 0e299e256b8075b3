#pragma once

// A stream over a text that does not show its bytes in memory, so that a
// reader of it goes through Read and Seek; for the tests and fuzzers that
// compare it with a string stream read in place.

#include "platform/Streams.h"

#include <string>

namespace vcltest {

class TOpaqueStream : public vcl::TStream {
public:
    explicit TOpaqueStream(const std::string& text)
        : FText(text)
    {
    }
    int32_t Read(void* buffer, int32_t count) override { return FText.Read(buffer, count); }
    int32_t Write(const void* buffer, int32_t count) override { return FText.Write(buffer, count); }
    int32_t Seek(int32_t offset, uint16_t origin) override { return FText.Seek(offset, origin); }

private:
    vcl::TStringStream FText;
};

}
