#pragma once

// Checking a shared library's headers before the system loader sees it.
// The loader maps a library's segments straight from the file and trusts
// its program and dynamic headers: a truncated or damaged file makes it
// fault on pages past the end, or read its symbol tables from wherever a
// damaged address points, instead of failing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vcl {

// Reads `size` bytes at `offset` of the file into `buffer`; false when the
// file ends before them.
using TLibraryReader = std::function<bool(void* buffer, size_t size, uint64_t offset)>;

// Why the file of `fileSize` bytes that `read` reads is no shared library
// the loader can take safely, or empty when its headers are consistent:
// an ELF shared library for `machine` (an EM_ number) of this program's
// class and byte order, whose program headers, loadable segments, dynamic
// segment and section headers lie inside the file, with sane counts and
// alignments; whose loadable segments ascend without overlapping; whose
// dynamic segment, program header segment and notes lie inside a loaded
// segment; and whose dynamic entries (string, symbol, hash, relocation and
// initialisation tables) point inside the loaded segments, with hash
// tables whose buckets and chains stay inside them.
std::string CheckLibraryHeaders(uint64_t fileSize, const TLibraryReader& read, uint16_t machine);

}
