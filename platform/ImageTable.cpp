/*
 * Keeps images in one map under numeric handles, owning each until it is taken or released.
 * Registering moves an entry in under a fresh handle; taking moves it out, so a handle yields its
 * image once. Every access to the map holds its mutex.
 */
#include "ImageTable.h"

#include <atomic>
#include <map>
#include <mutex>

namespace vcl {

namespace {

struct TImageTable {
    std::mutex Lock;
    std::map<uintptr_t, std::unique_ptr<TTableImage>> Images;
};

TImageTable& Table()
{
    static TImageTable table;
    return table;
}

}

uintptr_t NewHandleValue()
{
    // Starts well above 0 and steps like the system's handles do.
    static std::atomic<uintptr_t> next { 0x1000 };
    // Atomic, so callers need no table lock: they get 0x1000, 0x1004 and so on.
    return next.fetch_add(4);
}

uintptr_t RegisterTableImage(std::unique_ptr<TTableImage> image)
{
    if (!image)
        return 0;
    const uintptr_t handle = NewHandleValue();
    TImageTable& table = Table();
    const std::lock_guard guard(table.Lock);
    table.Images.emplace(handle, std::move(image));
    return handle;
}

std::unique_ptr<TTableImage> TakeTableImage(uintptr_t handle)
{
    TImageTable& table = Table();
    const std::lock_guard guard(table.Lock);
    const auto found = table.Images.find(handle);
    if (found == table.Images.end())
        return nullptr;
    // Moved out first, since erasing destroys whatever the map still owns.
    std::unique_ptr<TTableImage> image = std::move(found->second);
    table.Images.erase(found);
    return image;
}

TPendingImage::~TPendingImage() = default;

uintptr_t RegisterPendingImage(int32_t width, int32_t height, std::function<std::unique_ptr<TTableImage>()> draw)
{
    if (width <= 0 || height <= 0)
        return 0;
    auto entry = std::make_unique<TPendingImage>();
    entry->Width = width;
    entry->Height = height;
    entry->Draw = std::move(draw);
    return RegisterTableImage(std::move(entry));
}

bool ReleaseSystemImage(uintptr_t handle)
{
    TImageTable& table = Table();
    const std::lock_guard guard(table.Lock);
    // The entry is destroyed under the lock, so its destructor must not call back into the table.
    return table.Images.erase(handle) != 0;
}

}
