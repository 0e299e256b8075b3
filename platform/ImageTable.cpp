#include "ImageTable.h"

#include <atomic>
#include <map>
#include <mutex>

namespace vcl {

namespace {

struct TImageTable {
    std::mutex Lock;
    std::map<uintptr_t, TSystemImage> Images;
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
    return next.fetch_add(4);
}

namespace {

uintptr_t Register(TSystemImage entry)
{
    const uintptr_t handle = NewHandleValue();
    TImageTable& table = Table();
    const std::lock_guard guard(table.Lock);
    table.Images.emplace(handle, std::move(entry));
    return handle;
}

}

uintptr_t RegisterSystemImage(QImage image)
{
    if (image.isNull())
        return 0;
    const int32_t width = image.width();
    const int32_t height = image.height();
    return Register({ std::move(image), nullptr, width, height });
}

uintptr_t RegisterDeferredSystemImage(int32_t width, int32_t height, std::function<QImage()> draw)
{
    if (width <= 0 || height <= 0)
        return 0;
    return Register({ QImage(), std::make_shared<TDeferredImage>(std::move(draw)), width, height });
}

bool TakeSystemImage(uintptr_t handle, TSystemImage& image)
{
    TImageTable& table = Table();
    const std::lock_guard guard(table.Lock);
    const auto found = table.Images.find(handle);
    if (found == table.Images.end())
        return false;
    image = std::move(found->second);
    table.Images.erase(found);
    return true;
}

bool ReleaseSystemImage(uintptr_t handle)
{
    TImageTable& table = Table();
    const std::lock_guard guard(table.Lock);
    return table.Images.erase(handle) != 0;
}

}
