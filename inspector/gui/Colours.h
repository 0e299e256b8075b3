#pragma once

// The colours the window draws with that a palette has no role for, made
// from the palette, so that they read on a light and on a dark one alike.

#include <QColor>
#include <QPalette>

namespace inspector::gui {

// True when the palette's text is lighter than its base, as in a dark theme.
bool IsDark(const QPalette& palette);

// A message that tells of a failure, and the band behind it.
QColor ErrorTextColor(const QPalette& palette);
QColor ErrorBackgroundColor(const QPalette& palette);

// Of the palette's text colours, the one that stands out most on `fill`,
// for text on a colour a component chose.
QColor ReadableOn(const QColor& fill, const QPalette& palette);

// The mark at the left of a row whose components differ.
QColor DifferingMarkColor(const QPalette& palette);

}
