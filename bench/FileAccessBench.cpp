// Reading and writing whole files as every reader and writer of outside
// files does, side by side with the plain ways: a 1 MB file read within a
// limit against a read of what the file's size says, and a 256 KB file
// replaced through the atomic write (a new file flushed and put in place,
// the old one's attributes kept) against writing over it in place.
// The files lie in memory (/dev/shm where there is one), so that the
// disk's flushing, which the atomic write adds on purpose, does not hide
// the rest. Ends with "ratio: limited_read_over_sized_read = X" (near 1)
// and "ratio: atomic_write_over_plain_write = X".

#include "RatioReporter.h"

#include "platform/AtomicFile.h"
#include "platform/FileContent.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path base
            = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
        const std::filesystem::path path = base / ("vantor-file-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::string FileOf(size_t size, const char* name)
{
    const std::string path = (Folder() / name).string();
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    return path;
}

void BM_LimitedRead(benchmark::State& state)
{
    const std::string path = FileOf(1 << 20, "read");
    for (auto _ : state)
        benchmark::DoNotOptimize(vcl::ReadFileContent(path, 256 << 20));
}

// What the file's size says, read in one go.
void BM_SizedRead(benchmark::State& state)
{
    const std::string path = FileOf(1 << 20, "read");
    for (auto _ : state) {
        const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status { };
        ::fstat(handle, &status);
        std::string content(static_cast<size_t>(status.st_size), '\0');
        benchmark::DoNotOptimize(::read(handle, content.data(), content.size()));
        ::close(handle);
        benchmark::DoNotOptimize(content);
    }
}

void BM_AtomicWrite(benchmark::State& state)
{
    const std::string path = FileOf(1, "atomic");
    const std::string content(256 << 10, 'y');
    for (auto _ : state)
        vcl::WriteFileAtomically(path, content);
}

void BM_PlainWrite(benchmark::State& state)
{
    const std::string path = FileOf(1, "plain");
    const std::string content(256 << 10, 'y');
    for (auto _ : state) {
        const int handle = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        benchmark::DoNotOptimize(::write(handle, content.data(), content.size()));
        ::close(handle);
    }
}

BENCHMARK(BM_LimitedRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SizedRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtomicWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    bench::TRatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    reporter.PrintRatio("limited_read_over_sized_read", "BM_LimitedRead", "BM_SizedRead");
    reporter.PrintRatio("atomic_write_over_plain_write", "BM_AtomicWrite", "BM_PlainWrite");
    std::error_code error;
    std::filesystem::remove_all(Folder(), error);
    return 0;
}
