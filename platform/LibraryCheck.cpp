#include "LibraryCheck.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace vcl {

namespace {

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);
using Dyn = ElfW(Dyn);
using Sym = ElfW(Sym);
using Rela = ElfW(Rela);
using Rel = ElfW(Rel);

// Far more than any real library has, few enough to check quickly.
constexpr uint16_t MaxSegments = 256;
constexpr uint64_t MaxDynamicEntries = 4096;
constexpr uint16_t MaxSections = 4096;
constexpr uint64_t MaxTableBytes = uint64_t { 64 } * 1024 * 1024;

// A fault found; carries the reason to CheckLibraryHeaders.
struct TFault {
    std::string Why;
};

[[noreturn]] void Refuse(std::string why)
{
    throw TFault { std::move(why) };
}

[[noreturn]] void Damaged(const std::string& what)
{
    Refuse("damaged library: " + what);
}

// Whether [start, start + size) lies inside [base, base + extent), without
// overflowing.
bool Within(uint64_t start, uint64_t size, uint64_t base, uint64_t extent)
{
    return start >= base && start - base <= extent && size <= extent - (start - base);
}

// Leaves the bytes of a buffer as they are, for one a read fills at once.
template<typename T>
struct TUnfilled : std::allocator<T> {
    template<typename U>
    struct rebind {
        using other = TUnfilled<U>;
    };
    TUnfilled() = default;
    template<typename U>
    TUnfilled(const TUnfilled<U>& /*other*/) noexcept
    {
    }
    template<typename U>
    void construct(U* /*at*/) noexcept
    {
    }
    template<typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// Bytes read from the file.
using TBytes = std::vector<uint8_t, TUnfilled<uint8_t>>;

uint32_t Word32(const TBytes& bytes, uint64_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

class TChecker {
public:
    TChecker(uint64_t fileSize, const TLibraryReader& read)
        : FSize(fileSize)
        , FRead(read)
    {
    }

    void Check(uint16_t machine);

private:
    void CheckHeader(const Ehdr& header, uint16_t machine);
    void CheckSegments(const Ehdr& header);
    void CheckSections(const Ehdr& header);
    void CheckReadOnlyAfterRelocation(const Phdr& relro) const;
    void CheckDynamic(const Phdr& dynamic);
    void CheckTable(const std::vector<Dyn>& entries, int64_t addressTag, int64_t sizeTag, const char* name);
    uint64_t CheckHashTables(const std::vector<Dyn>& entries);
    void CheckRelocations(const std::vector<Dyn>& entries, uint64_t symbols);

    template<typename T>
    void ReadAt(T& value, uint64_t offset, const char* what)
    {
        if (!Within(offset, sizeof value, 0, FSize) || !FRead(&value, sizeof value, offset))
            Refuse(std::string("damaged or truncated library: its ") + what + " lie beyond the end of the file");
    }
    // The bytes at an address, all inside the file's part of one loaded
    // segment.
    TBytes ReadMapped(uint64_t address, uint64_t size, const char* what);
    // The words of a table read one by one, as a hash chain is followed:
    // each must lie inside the file's part of a loaded segment, as with
    // ReadMapped, but the file is read a block at a time.
    class TMappedWords {
    public:
        TMappedWords(TChecker& checker, const char* what)
            : FChecker(checker)
            , FWhat(what)
        {
        }
        uint32_t At(uint64_t address);

    private:
        static constexpr uint64_t BlockBytes = 4096;
        TChecker& FChecker;
        const char* FWhat;
        uint64_t FStart = 0;
        TBytes FBytes;
    };
    // Whether the bytes at an address lie inside one loaded segment.
    bool Mapped(uint64_t address, uint64_t size) const;
    std::optional<uint64_t> Value(const std::vector<Dyn>& entries, int64_t tag) const;
    const ElfW(Shdr) * SectionOfType(uint32_t type) const;
    void CheckEntriesAgainstSections(const std::vector<Dyn>& entries);

    uint64_t FSize;
    const TLibraryReader& FRead;
    uint16_t FMachine = EM_NONE;
    std::vector<Phdr> FLoads;
    // Empty for a library without section headers.
    std::vector<ElfW(Shdr)> FSections;
    // The sections named .init and .fini, where they are.
    const ElfW(Shdr) * FInit = nullptr;
    const ElfW(Shdr) * FFini = nullptr;
};

void TChecker::Check(uint16_t machine)
{
    Ehdr header {};
    if (FSize < sizeof header || !FRead(&header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        Refuse("not a shared library");
    FMachine = machine;
    CheckHeader(header, machine);
    CheckSegments(header);
}

void TChecker::CheckHeader(const Ehdr& header, uint16_t machine)
{
    const unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    const unsigned char ownData = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (header.e_ident[EI_CLASS] != ownClass || header.e_ident[EI_DATA] != ownData || header.e_machine != machine)
        Refuse("a library for another machine");
    if (header.e_type != ET_DYN)
        Refuse("not a shared library");
    if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == 0 || header.e_phnum > MaxSegments)
        Damaged("its program headers are invalid");
    if (!Within(header.e_phoff, uint64_t { header.e_phnum } * sizeof(Phdr), 0, FSize))
        Refuse("damaged or truncated library: its program headers lie beyond the end of the file");
    if (header.e_shoff != 0
        && (header.e_shentsize != sizeof(ElfW(Shdr))
            || !Within(header.e_shoff, uint64_t { header.e_shnum } * sizeof(ElfW(Shdr)), 0, FSize)))
        Refuse("damaged or truncated library: its section headers lie beyond the end of the file");
}

void TChecker::CheckSegments(const Ehdr& header)
{
    std::vector<Phdr> segments(header.e_phnum);
    for (size_t i = 0; i < segments.size(); ++i)
        ReadAt(segments[i], header.e_phoff + i * sizeof(Phdr), "program headers");
    const uint64_t page = 4096;
    for (const Phdr& segment : segments) {
        if (segment.p_type != PT_LOAD)
            continue;
        if (!Within(segment.p_offset, segment.p_filesz, 0, FSize))
            Refuse("damaged or truncated library: the file has " + std::to_string(FSize)
                + " bytes, its segments claim more");
        if (segment.p_filesz > segment.p_memsz || segment.p_vaddr + segment.p_memsz < segment.p_vaddr)
            Damaged("a loaded segment has an invalid size");
        // The loader reads its headers and tables where they are mapped.
        if ((segment.p_flags & PF_R) == 0)
            Damaged("a loaded segment cannot be read");
        if (segment.p_align > 1
            && (!std::has_single_bit(segment.p_align) || segment.p_align < page
                || (segment.p_vaddr - segment.p_offset) % segment.p_align != 0))
            Damaged("a loaded segment is not aligned");
        if (!FLoads.empty() && segment.p_vaddr < FLoads.back().p_vaddr + FLoads.back().p_memsz)
            Damaged("its loaded segments overlap or are out of order");
        FLoads.push_back(segment);
    }
    if (FLoads.empty())
        Damaged("it has no loaded segment");
    CheckSections(header);
    const Phdr* dynamic = nullptr;
    for (const Phdr& segment : segments) {
        switch (segment.p_type) {
        case PT_DYNAMIC:
            if (dynamic != nullptr)
                Damaged("it has more than one dynamic segment");
            dynamic = &segment;
            break;
        case PT_GNU_RELRO:
            // Made read-only once relocated: part of a writable segment.
            if (!std::any_of(FLoads.begin(), FLoads.end(), [&](const Phdr& load) {
                    return (load.p_flags & PF_W) != 0
                        && Within(segment.p_vaddr, segment.p_memsz, load.p_vaddr, load.p_memsz);
                }))
                Damaged("its read-only after relocation segment lies outside the writable segments");
            CheckReadOnlyAfterRelocation(segment);
            break;
        case PT_PHDR:
        case PT_NOTE:
        case PT_GNU_PROPERTY:
        case PT_TLS:
            // The loader reads or protects these in memory (of the thread
            // data only the part from the file, the rest is its own).
            if (!Mapped(segment.p_vaddr, segment.p_type == PT_TLS ? segment.p_filesz : segment.p_memsz))
                Damaged("a segment lies outside the loaded segments");
            break;
        default:
            break;
        }
    }
    if (dynamic == nullptr)
        Damaged("it has no dynamic segment");
    CheckDynamic(*dynamic);
}

// The section headers, where the library has them, say where its code and
// data lie; the loaded segments must map each of them from its place in
// the file, executable code into an executable segment and data that is
// written into a writable one.
void TChecker::CheckSections(const Ehdr& header)
{
    if (header.e_shoff == 0 || header.e_shnum == 0)
        return;
    if (header.e_shnum > MaxSections)
        Damaged("its section headers are invalid");
    FSections.resize(header.e_shnum);
    for (ElfW(Half) i = 0; i < header.e_shnum; ++i)
        ReadAt(FSections[i], header.e_shoff + uint64_t { i } * sizeof(ElfW(Shdr)), "section headers");
    if (header.e_shstrndx < FSections.size()) {
        const ElfW(Shdr)& names = FSections[header.e_shstrndx];
        for (const ElfW(Shdr) & section : FSections) {
            char name[6] {};
            if (section.sh_name < names.sh_size && names.sh_size - section.sh_name >= sizeof name
                && FRead(name, sizeof name, names.sh_offset + section.sh_name)) {
                if (std::memcmp(name, ".init", sizeof name) == 0)
                    FInit = &section;
                if (std::memcmp(name, ".fini", sizeof name) == 0)
                    FFini = &section;
            }
        }
    }
    for (const ElfW(Shdr) & section : FSections) {
        if ((section.sh_flags & SHF_ALLOC) == 0 || section.sh_size == 0)
            continue;
        const bool inFile = section.sh_type != SHT_NOBITS;
        // Thread data without content takes no room in its segment.
        if (!inFile && (section.sh_flags & SHF_TLS) != 0)
            continue;
        const bool mapped = std::any_of(FLoads.begin(), FLoads.end(), [&](const Phdr& load) {
            if (!Within(section.sh_addr, section.sh_size, load.p_vaddr, inFile ? load.p_filesz : load.p_memsz))
                return false;
            if (inFile && section.sh_addr - load.p_vaddr != section.sh_offset - load.p_offset)
                return false;
            // Zeroed data lies past what the file fills in.
            if (!inFile && section.sh_addr - load.p_vaddr < load.p_filesz)
                return false;
            if ((section.sh_flags & SHF_EXECINSTR) != 0 && (load.p_flags & PF_X) == 0)
                return false;
            return (section.sh_flags & SHF_WRITE) == 0 || (load.p_flags & PF_W) != 0;
        });
        if (!mapped)
            Damaged("its loaded segments do not map its sections");
    }
}

// The loader makes the whole pages of that segment read-only once it has
// relocated them, so data written later must not share them: the part of
// a writable section on those pages lies inside the segment itself (the
// start of the procedure linkage table's entries may), and zeroed data,
// which is written at run time, lies wholly inside it or off those pages.
void TChecker::CheckReadOnlyAfterRelocation(const Phdr& relro) const
{
    constexpr uint64_t Page = 4096;
    const uint64_t first = relro.p_vaddr & ~(Page - 1);
    const uint64_t end = (relro.p_vaddr + relro.p_memsz) & ~(Page - 1);
    for (const ElfW(Shdr) & section : FSections) {
        if ((section.sh_flags & (SHF_ALLOC | SHF_WRITE)) != (SHF_ALLOC | SHF_WRITE) || section.sh_size == 0
            || (section.sh_flags & SHF_TLS) != 0)
            continue;
        const uint64_t from = std::max<uint64_t>(section.sh_addr, first);
        const uint64_t to = std::min<uint64_t>(section.sh_addr + section.sh_size, end);
        if (from >= to || Within(section.sh_addr, section.sh_size, relro.p_vaddr, relro.p_memsz))
            continue;
        if (section.sh_type == SHT_NOBITS || !Within(from, to - from, relro.p_vaddr, relro.p_memsz))
            Damaged("its read-only after relocation segment covers data written later");
    }
}

bool TChecker::Mapped(uint64_t address, uint64_t size) const
{
    return std::any_of(FLoads.begin(), FLoads.end(),
        [&](const Phdr& load) { return Within(address, size, load.p_vaddr, load.p_memsz); });
}

TBytes TChecker::ReadMapped(uint64_t address, uint64_t size, const char* what)
{
    for (const Phdr& load : FLoads) {
        if (!Within(address, size, load.p_vaddr, load.p_filesz))
            continue;
        if (size > MaxTableBytes)
            break;
        TBytes bytes(static_cast<size_t>(size));
        if (size > 0 && !FRead(bytes.data(), bytes.size(), address - load.p_vaddr + load.p_offset))
            break;
        return bytes;
    }
    Damaged(std::string("its ") + what + " lies outside the loaded segments");
}

uint32_t TChecker::TMappedWords::At(uint64_t address)
{
    if (address < FStart || address - FStart > FBytes.size() || FBytes.size() - (address - FStart) < 4) {
        // As far as the segment's part in the file goes, at most a block.
        uint64_t size = 4;
        for (const Phdr& load : FChecker.FLoads) {
            if (Within(address, 4, load.p_vaddr, load.p_filesz))
                size = std::max<uint64_t>(4, std::min(BlockBytes, load.p_vaddr + load.p_filesz - address));
        }
        FBytes = FChecker.ReadMapped(address, size, FWhat);
        FStart = address;
    }
    return Word32(FBytes, address - FStart);
}

// The loader takes the last entry of a tag.
std::optional<uint64_t> TChecker::Value(const std::vector<Dyn>& entries, int64_t tag) const
{
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->d_tag == tag)
            return entry->d_un.d_val;
    }
    return std::nullopt;
}

const ElfW(Shdr) * TChecker::SectionOfType(uint32_t type) const
{
    for (const ElfW(Shdr) & section : FSections) {
        if (section.sh_type == type && (section.sh_flags & SHF_ALLOC) != 0)
            return &section;
    }
    return nullptr;
}

// Where the library has section headers, the tables the dynamic entries
// name are its sections: the same address, and the same size where the
// entries give one; a table the sections have is named by an entry.
void TChecker::CheckEntriesAgainstSections(const std::vector<Dyn>& entries)
{
    if (FSections.empty())
        return;
    const auto agree = [&](const ElfW(Shdr) * section, int64_t addressTag, int64_t sizeTag) {
        const auto address = Value(entries, addressTag);
        if (section == nullptr || section->sh_size == 0) {
            if (address && section == nullptr)
                Damaged("a dynamic entry names a table the library does not have");
            return;
        }
        if (!address || *address != section->sh_addr)
            Damaged("its dynamic entries do not name its tables");
        if (sizeTag != DT_NULL && Value(entries, sizeTag).value_or(0) != section->sh_size)
            Damaged("its dynamic entries do not give the sizes of its tables");
    };
    agree(SectionOfType(SHT_INIT_ARRAY), DT_INIT_ARRAY, DT_INIT_ARRAYSZ);
    agree(SectionOfType(SHT_FINI_ARRAY), DT_FINI_ARRAY, DT_FINI_ARRAYSZ);
    agree(SectionOfType(SHT_PREINIT_ARRAY), DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ);
    agree(SectionOfType(SHT_GNU_HASH), DT_GNU_HASH, DT_NULL);
    agree(SectionOfType(SHT_HASH), DT_HASH, DT_NULL);
    agree(SectionOfType(SHT_GNU_versym), DT_VERSYM, DT_NULL);
    agree(SectionOfType(SHT_GNU_verneed), DT_VERNEED, DT_NULL);
    agree(SectionOfType(SHT_GNU_verdef), DT_VERDEF, DT_NULL);
    const ElfW(Shdr)* symbols = SectionOfType(SHT_DYNSYM);
    agree(symbols, DT_SYMTAB, DT_NULL);
    if (symbols != nullptr && symbols->sh_link < FSections.size())
        agree(&FSections[symbols->sh_link], DT_STRTAB, DT_STRSZ);
    agree(FInit, DT_INIT, DT_NULL);
    agree(FFini, DT_FINI, DT_NULL);
    // The relocation tables: every one the entries name is a section, and
    // every section is one of them.
    const auto named = [&](uint64_t address) {
        return Value(entries, DT_RELA) == address || Value(entries, DT_JMPREL) == address
            || Value(entries, DT_REL) == address;
    };
    int tables = 0;
    for (const ElfW(Shdr) & section : FSections) {
        if ((section.sh_type != SHT_RELA && section.sh_type != SHT_REL) || (section.sh_flags & SHF_ALLOC) == 0
            || section.sh_size == 0)
            continue;
        if (!named(section.sh_addr))
            Damaged("its dynamic entries do not name its tables");
        ++tables;
    }
    const int entriesNamed = Value(entries, DT_RELA).has_value() + Value(entries, DT_JMPREL).has_value()
        + Value(entries, DT_REL).has_value();
    if (entriesNamed > tables)
        Damaged("a dynamic entry names a table the library does not have");
}

void TChecker::CheckDynamic(const Phdr& dynamic)
{
    const bool inFileAndMemory = std::any_of(FLoads.begin(), FLoads.end(), [&](const Phdr& load) {
        return Within(dynamic.p_offset, dynamic.p_filesz, load.p_offset, load.p_filesz)
            && Within(dynamic.p_vaddr, dynamic.p_memsz, load.p_vaddr, load.p_memsz)
            && dynamic.p_vaddr - load.p_vaddr == dynamic.p_offset - load.p_offset;
    });
    if (!inFileAndMemory)
        Damaged("its dynamic segment lies outside the loaded segments");
    if (dynamic.p_filesz < sizeof(Dyn) || dynamic.p_filesz / sizeof(Dyn) > MaxDynamicEntries)
        Damaged("its dynamic segment has an invalid size");
    std::vector<Dyn> entries;
    for (uint64_t i = 0; i < dynamic.p_filesz / sizeof(Dyn); ++i) {
        Dyn entry {};
        ReadAt(entry, dynamic.p_offset + i * sizeof(Dyn), "dynamic entries");
        if (entry.d_tag == DT_NULL)
            break;
        entries.push_back(entry);
    }
    // Addresses the loader follows.
    for (const Dyn& entry : entries) {
        switch (entry.d_tag) {
        case DT_PLTGOT:
        case DT_HASH:
        case DT_GNU_HASH:
        case DT_STRTAB:
        case DT_SYMTAB:
        case DT_RELA:
        case DT_REL:
        case DT_JMPREL:
        case DT_INIT:
        case DT_FINI:
        case DT_INIT_ARRAY:
        case DT_FINI_ARRAY:
        case DT_PREINIT_ARRAY:
        case DT_VERSYM:
        case DT_VERDEF:
        case DT_VERNEED:
            if (!Mapped(entry.d_un.d_ptr, 1))
                Damaged("a dynamic entry points outside the loaded segments");
            break;
        default:
            break;
        }
    }
    // A table's entry size is given, and right, wherever the table is.
    const std::tuple<int64_t, int64_t, size_t> entrySizes[] = { { DT_SYMTAB, DT_SYMENT, sizeof(Sym) },
        { DT_RELA, DT_RELAENT, sizeof(Rela) }, { DT_REL, DT_RELENT, sizeof(Rel) } };
    for (const auto& [tableTag, tag, size] : entrySizes) {
        const auto value = Value(entries, tag);
        if ((value && *value != size) || (Value(entries, tableTag) && !value))
            Damaged("a dynamic entry gives an invalid entry size");
    }
    // Relocations of the kind this machine does not use.
    const bool relaOnly = FMachine == EM_X86_64 || FMachine == EM_AARCH64;
    if (relaOnly && (Value(entries, DT_REL) || Value(entries, DT_PLTREL).value_or(DT_RELA) != DT_RELA))
        Damaged("its relocations are of another machine's kind");
    CheckTable(entries, DT_STRTAB, DT_STRSZ, "string table");
    CheckTable(entries, DT_RELA, DT_RELASZ, "relocation table");
    CheckTable(entries, DT_REL, DT_RELSZ, "relocation table");
    CheckTable(entries, DT_JMPREL, DT_PLTRELSZ, "relocation table");
    CheckTable(entries, DT_INIT_ARRAY, DT_INIT_ARRAYSZ, "initialisation table");
    CheckTable(entries, DT_FINI_ARRAY, DT_FINI_ARRAYSZ, "finalisation table");
    CheckTable(entries, DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ, "initialisation table");

    // Names are offsets into the string table, which must end in a zero
    // byte so that every name ends inside it.
    const auto strings = Value(entries, DT_STRTAB);
    const uint64_t stringSize = Value(entries, DT_STRSZ).value_or(0);
    if (strings && (stringSize == 0 || ReadMapped(*strings + stringSize - 1, 1, "string table")[0] != 0))
        Damaged("its string table is invalid");
    for (const Dyn& entry : entries) {
        if ((entry.d_tag == DT_NEEDED || entry.d_tag == DT_SONAME || entry.d_tag == DT_RPATH
                || entry.d_tag == DT_RUNPATH)
            && (!strings || entry.d_un.d_val >= stringSize))
            Damaged("a library name lies outside its string table");
    }
    CheckEntriesAgainstSections(entries);
    const uint64_t symbols = CheckHashTables(entries);
    CheckRelocations(entries, symbols);
}

void TChecker::CheckTable(const std::vector<Dyn>& entries, int64_t addressTag, int64_t sizeTag, const char* name)
{
    const auto address = Value(entries, addressTag);
    const auto size = Value(entries, sizeTag);
    if (address.has_value() != size.has_value() || (address && !Mapped(*address, *size)))
        Damaged(std::string("its ") + name + " lies outside the loaded segments");
}

// Checks the hash tables the loader sets up and searches, and the symbol
// table they index; the number of symbols they reach.
uint64_t TChecker::CheckHashTables(const std::vector<Dyn>& entries)
{
    const auto symbolTable = Value(entries, DT_SYMTAB);
    uint64_t symbols = 0;
    if (const auto gnu = Value(entries, DT_GNU_HASH)) {
        const TBytes head = ReadMapped(*gnu, 16, "hash table");
        const uint32_t buckets = Word32(head, 0);
        const uint32_t symbolOffset = Word32(head, 4);
        const uint32_t bloomWords = Word32(head, 8);
        if (buckets == 0 || bloomWords == 0 || !std::has_single_bit(bloomWords))
            Damaged("its hash table is invalid");
        const uint64_t bucketsAt = *gnu + 16 + uint64_t { bloomWords } * sizeof(ElfW(Addr));
        const TBytes bucketWords = ReadMapped(bucketsAt, uint64_t { buckets } * 4, "hash table");
        const uint64_t chainsAt = bucketsAt + uint64_t { buckets } * 4;
        TMappedWords chains(*this, "hash table");
        symbols = symbolOffset;
        for (uint32_t i = 0; i < buckets; ++i) {
            const uint32_t first = Word32(bucketWords, uint64_t { i } * 4);
            if (first == 0)
                continue;
            if (first < symbolOffset)
                Damaged("its hash table is invalid");
            // The chain runs from the bucket's first symbol to one whose
            // value has its lowest bit set.
            for (uint64_t index = first;; ++index) {
                if (index - symbolOffset > MaxTableBytes / 4)
                    Damaged("its hash table is invalid");
                const uint32_t word = chains.At(chainsAt + (index - symbolOffset) * 4);
                symbols = std::max(symbols, index + 1);
                if (word & 1)
                    break;
            }
        }
    }
    if (const auto sysv = Value(entries, DT_HASH)) {
        const TBytes head = ReadMapped(*sysv, 8, "hash table");
        const uint32_t buckets = Word32(head, 0);
        const uint32_t chains = Word32(head, 4);
        if (buckets == 0)
            Damaged("its hash table is invalid");
        const TBytes table = ReadMapped(*sysv + 8, (uint64_t { buckets } + chains) * 4, "hash table");
        for (uint64_t i = 0; i < uint64_t { buckets } + chains; ++i) {
            if (Word32(table, i * 4) >= chains)
                Damaged("its hash table is invalid");
        }
        symbols = std::max<uint64_t>(symbols, chains);
    }
    if (symbols == 0)
        return 0;
    if (!symbolTable)
        Damaged("it has a hash table but no symbol table");
    const TBytes table = ReadMapped(*symbolTable, symbols * sizeof(Sym), "symbol table");
    const uint64_t stringSize = Value(entries, DT_STRSZ).value_or(0);
    for (uint64_t i = 0; i < symbols; ++i) {
        Sym symbol {};
        std::memcpy(&symbol, table.data() + i * sizeof(Sym), sizeof symbol);
        if (symbol.st_name >= stringSize && !(i == 0 && symbol.st_name == 0))
            Damaged("a symbol's name lies outside its string table");
    }
    if (const auto versions = Value(entries, DT_VERSYM); versions && !Mapped(*versions, symbols * 2))
        Damaged("its symbol versions lie outside the loaded segments");
    return symbols;
}

// The relocation type the loader applies first, without looking, to as
// many relocations as DT_RELACOUNT or DT_RELCOUNT says; 0 where unknown.
uint32_t RelativeType(uint16_t machine)
{
    switch (machine) {
    case EM_X86_64:
        return R_X86_64_RELATIVE;
    case EM_AARCH64:
        return R_AARCH64_RELATIVE;
    case EM_386:
        return R_386_RELATIVE;
    default:
        return 0;
    }
}

// Each relocation writes at an address inside a writable loaded segment
// (any loaded segment for a library with text relocations) and names a
// symbol the symbol table has; the relocations the dynamic entries count
// as relative are.
void TChecker::CheckRelocations(const std::vector<Dyn>& entries, uint64_t symbols)
{
    const bool textRelocations
        = Value(entries, DT_TEXTREL).has_value() || (Value(entries, DT_FLAGS).value_or(0) & DF_TEXTREL) != 0;
    // Relocations come in runs on one segment: the one the last lay in is
    // tried first.
    const Phdr* lastWritten = nullptr;
    const auto writable = [&](uint64_t offset) {
        if (lastWritten != nullptr && Within(offset, sizeof(ElfW(Addr)), lastWritten->p_vaddr, lastWritten->p_memsz))
            return true;
        for (const Phdr& load : FLoads) {
            if ((textRelocations || (load.p_flags & PF_W) != 0)
                && Within(offset, sizeof(ElfW(Addr)), load.p_vaddr, load.p_memsz)) {
                lastWritten = &load;
                return true;
            }
        }
        return false;
    };
    const auto check = [&](uint64_t offset, uint64_t info) {
        if (!writable(offset))
            Damaged("a relocation lies outside the writable segments");
        const uint64_t symbol = sizeof(void*) == 8 ? info >> 32 : info >> 8;
        if (symbol != 0 && symbol >= symbols)
            Damaged("a relocation names a symbol the library does not have");
    };
    const auto typeOf
        = [](uint64_t info) { return static_cast<uint32_t>(sizeof(void*) == 8 ? info & 0xFFFFFFFF : info & 0xFF); };
    // The loader applies the procedure linkage relocations only when it is
    // told their kind.
    const auto jumpKind = Value(entries, DT_PLTREL);
    if (Value(entries, DT_JMPREL)
        && (!jumpKind || (*jumpKind != DT_RELA && *jumpKind != DT_REL) || !Value(entries, DT_PLTGOT)))
        Damaged("its procedure linkage relocations are invalid");
    const bool jumpRela = jumpKind.value_or(DT_RELA) == DT_RELA;
    const uint32_t relativeType = RelativeType(FMachine);
    const std::tuple<int64_t, int64_t, bool, int64_t> tables[] = { { DT_RELA, DT_RELASZ, true, DT_RELACOUNT },
        { DT_REL, DT_RELSZ, false, DT_RELCOUNT }, { DT_JMPREL, DT_PLTRELSZ, jumpRela, DT_NULL } };
    for (const auto& [addressTag, sizeTag, withAddend, countTag] : tables) {
        const auto address = Value(entries, addressTag);
        const uint64_t relative = countTag != DT_NULL ? Value(entries, countTag).value_or(0) : 0;
        if (!address) {
            if (relative != 0)
                Damaged("its count of relative relocations is invalid");
            continue;
        }
        const uint64_t entrySize = withAddend ? sizeof(Rela) : sizeof(Rel);
        const uint64_t size = *Value(entries, sizeTag);
        if (size % entrySize != 0)
            Damaged("its relocation table has an invalid size");
        if (relative > size / entrySize)
            Damaged("its count of relative relocations is invalid");
        const TBytes table = ReadMapped(*address, size, "relocation table");
        for (uint64_t at = 0; at < size; at += entrySize) {
            Rel entry {};
            std::memcpy(&entry, table.data() + at, sizeof entry);
            check(entry.r_offset, entry.r_info);
            if (at / entrySize < relative && relativeType != 0 && typeOf(entry.r_info) != relativeType)
                Damaged("its count of relative relocations is invalid");
        }
    }
}

}

std::string CheckLibraryHeaders(uint64_t fileSize, const TLibraryReader& read, uint16_t machine)
{
    try {
        TChecker(fileSize, read).Check(machine);
        return {};
    } catch (const TFault& fault) {
        return fault.Why;
    }
}

}
