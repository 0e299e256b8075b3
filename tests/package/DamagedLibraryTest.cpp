// A package file damaged in its program or dynamic headers is refused by
// the check before loading, or loads; it never brings the program down in
// the system loader.

#include "platform/Packages.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace {

enum class TOutcome { Loaded, Refused, OtherError, Crashed };

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Loads the library in a child process, which tells by its status how it
// went.
pid_t StartLoading(const std::string& file)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 2;
        try {
            vcl::UnloadPackage(vcl::LoadPackage(file));
            status = 0;
        } catch (const vcl::EPackageError& e) {
            status = std::strstr(e.what(), "damaged") != nullptr ? 1 : 2;
        } catch (...) {
        }
        ::_exit(status);
    }
    return child;
}

// How the child went; a signal is a crash.
TOutcome Outcome(int status)
{
    if (!WIFEXITED(status))
        return TOutcome::Crashed;
    return WEXITSTATUS(status) == 0 ? TOutcome::Loaded
        : WEXITSTATUS(status) == 1  ? TOutcome::Refused
                                    : TOutcome::OtherError;
}

class DamagedLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        FWhole = ReadBytes(VANTOR_PACKAGE_FILE);
        ASSERT_GT(FWhole.size(), sizeof(ElfW(Ehdr)));
        std::memcpy(&FHeader, FWhole.data(), sizeof FHeader);
        std::filesystem::create_directories(FDir);
    }
    void TearDown() override { std::filesystem::remove_all(FDir); }

    // The library with the byte at `offset` xor-ed with `mask`, in the
    // slot's file: a copy of the whole library made once, with the byte
    // the slot flipped last put back.
    std::string WriteFlipped(size_t offset, unsigned char mask, int slot)
    {
        const std::string file = (FDir / ("Damaged" + std::to_string(slot) + ".so")).string();
        auto [last, made] = FFlipped.try_emplace(slot, offset);
        if (made)
            std::ofstream(file, std::ios::binary) << FWhole;
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(last->second));
        out.put(FWhole[last->second]);
        out.seekp(static_cast<std::streamoff>(offset));
        out.put(static_cast<char>(FWhole[offset] ^ mask));
        last->second = offset;
        return file;
    }

    TOutcome LoadFlipped(size_t offset, unsigned char mask)
    {
        const pid_t child = StartLoading(WriteFlipped(offset, mask, 0));
        int status = 0;
        ::waitpid(child, &status, 0);
        return Outcome(status);
    }

    // Every byte from `begin` to `end`, each flipped with each mask, loaded
    // a few at a time: none may crash the loader.
    void ExpectNoCrash(size_t begin, size_t end, std::initializer_list<unsigned char> masks)
    {
        constexpr int Slots = 8;
        std::map<pid_t, std::pair<int, size_t>> running;
        std::vector<size_t> crashed;
        int refused = 0;
        const auto reap = [&] {
            int status = 0;
            const pid_t child = ::wait(&status);
            ASSERT_GT(child, 0);
            const TOutcome outcome = Outcome(status);
            if (outcome == TOutcome::Crashed)
                crashed.push_back(running[child].second);
            refused += outcome == TOutcome::Refused;
            running.erase(child);
        };
        for (size_t offset = begin; offset < end; ++offset) {
            for (const unsigned char mask : masks) {
                int slot = 0;
                if (running.size() == Slots) {
                    reap();
                }
                while (
                    std::any_of(running.begin(), running.end(), [&](const auto& r) { return r.second.first == slot; }))
                    ++slot;
                running[StartLoading(WriteFlipped(offset, mask, slot))] = { slot, offset };
            }
        }
        while (!running.empty())
            reap();
        EXPECT_TRUE(crashed.empty()) << crashed.size() << " flips crashed, the first at offset " << crashed.front();
        EXPECT_GT(refused, 0);
    }

    std::string FWhole;
    ElfW(Ehdr) FHeader {};
    // The offset each slot's file has flipped.
    std::map<int, size_t> FFlipped;
    std::filesystem::path FDir = std::filesystem::path(testing::TempDir()) / ("damaged_" + std::to_string(getpid()));
};

TEST_F(DamagedLibrary, TheFlipsThatCrashedTheLoaderAreRefused)
{
    // A byte of the first program header's type, one of a later header's
    // type and one of its address.
    for (const size_t offset : { 64u, 234u, 251u }) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(LoadFlipped(offset, 0xFF), TOutcome::Refused);
        for (unsigned bit = 0; bit < 8; ++bit)
            EXPECT_NE(LoadFlipped(offset, static_cast<unsigned char>(1u << bit)), TOutcome::Crashed) << "bit " << bit;
    }
}

TEST_F(DamagedLibrary, NoFlipInTheProgramHeadersCrashes)
{
    const size_t begin = FHeader.e_phoff;
    ExpectNoCrash(begin, begin + size_t { FHeader.e_phnum } * sizeof(ElfW(Phdr)), { 0xFF, 0x10 });
}

TEST_F(DamagedLibrary, NoFlipInTheDynamicEntriesCrashes)
{
    const auto* segments = reinterpret_cast<const ElfW(Phdr)*>(FWhole.data() + FHeader.e_phoff);
    for (ElfW(Half) i = 0; i < FHeader.e_phnum; ++i) {
        if (segments[i].p_type == PT_DYNAMIC)
            return ExpectNoCrash(segments[i].p_offset, segments[i].p_offset + segments[i].p_filesz, { 0xFF, 0x04 });
    }
    FAIL() << "the package has no dynamic segment";
}

}
