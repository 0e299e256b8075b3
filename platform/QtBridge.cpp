/*
 * Converts colours and rectangles to Qt's types, limiting coordinates before any size is computed.
 */
#include "QtBridge.h"

#include <algorithm>

namespace vcl::detail {

namespace {
// Keeps differences within int: the widest rectangle is 2 * 16777216 = 33554432.
constexpr int64_t CoordinateLimit = int64_t { 1 } << 24;
}

QColor ToQColor(TColor color)
{
    return QColor(ToQRgb(ColorToRGB(color)));
}

int ClampedCoordinate(int64_t value)
{
    return static_cast<int>(std::clamp(value, -CoordinateLimit, CoordinateLimit));
}

QRect ToQRect(const TRect& rect)
{
    const int left = ClampedCoordinate(rect.Left);
    const int top = ClampedCoordinate(rect.Top);
    const int right = ClampedCoordinate(rect.Right);
    const int bottom = ClampedCoordinate(rect.Bottom);
    // Empty or inverted rectangles, such as Left 5 and Right 5, become a null QRect.
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(left, top, right - left, bottom - top);
}

}
