/*
 * Derives the window's extra colours from the palette in use. IsDark compares text with base, and
 * the error and mark colours choose their variant by it.
 */
#include "inspector/gui/Colours.h"

#include <cstdlib>

namespace inspector::gui {

namespace {

// `a` with `share` of `b` mixed in.
QColor Mix(const QColor& a, const QColor& b, double share)
{
    // Adding 0.5 before the cast rounds to nearest: 8% of red over a white base takes green from
    // 255 to 234.6, stored as 235.
    const auto channel = [&](int x, int y) { return static_cast<int>(x + (y - x) * share + 0.5); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

}

bool IsDark(const QPalette& palette)
{
    return palette.color(QPalette::Text).lightness() > palette.color(QPalette::Base).lightness();
}

QColor ErrorTextColor(const QPalette& palette)
{
    return IsDark(palette) ? QColor(255, 150, 150) : QColor(170, 0, 0);
}

QColor ErrorBackgroundColor(const QPalette& palette)
{
    return Mix(palette.color(QPalette::Base), QColor(255, 0, 0), IsDark(palette) ? 0.22 : 0.08);
}

QColor ReadableOn(const QColor& fill, const QPalette& palette)
{
    QColor best;
    int bestDistance = -1;
    for (const QPalette::ColorRole role :
        { QPalette::ButtonText, QPalette::WindowText, QPalette::Text, QPalette::BrightText, QPalette::Base }) {
        const QColor candidate = palette.color(role);
        const int distance = std::abs(candidate.lightness() - fill.lightness());
        // The start value of -1 lets the first role win even at distance 0; on a tie the earlier
        // role stays.
        if (distance > bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

QColor DifferingMarkColor(const QPalette& palette)
{
    return IsDark(palette) ? QColor(255, 176, 64) : QColor(230, 140, 0);
}

}
