#pragma once

// The widget set's desktop: the GUI application object, its palette and the
// predefined images its style draws.
// Private to the class library and its widget set.

#include <QtGlobal>

#include <cstdint>
#include <memory>

QT_BEGIN_NAMESPACE
class QCoreApplication;
QT_END_NAMESPACE

namespace vcl {

struct TTableImage;

// The system colours clScrollBar to clInfoBk, by index.
constexpr uint32_t SystemColorCount = 25;

struct TDesktopPart {
    virtual ~TDesktopPart() = default;

    // A QApplication over the arguments, as its QCoreApplication base.
    virtual std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) = 0;

    // The system colour with the index (below SystemColorCount) from the
    // application's palette, as $00BBGGRR.
    virtual int32_t SystemColor(uint32_t index) = 0;
};

void SetDesktopPart(TDesktopPart* part);
// The part, loading the widget set when it is not there yet.
TDesktopPart& DesktopPart();

// The predefined images, drawn by the style.
struct TSystemImagesPart {
    virtual ~TSystemImagesPart() = default;

    // The check-box bitmap of the size CheckBoxBitmapWidth/Height give (not
    // 0), or `cx` by `cy` where they are not 0, put into the image table
    // (0, with errno set, when it cannot be drawn) ...
    virtual uintptr_t LoadCheckBoxes(int32_t cx, int32_t cy, bool mapColours) = 0;
    // ... or drawn as the entry's pixels for a pending entry of the table
    // (nullptr, with errno set, when it cannot be drawn).
    virtual std::unique_ptr<TTableImage> DrawCheckBoxes(int32_t cx, int32_t cy, bool mapColours) = 0;
};

void SetSystemImagesPart(TSystemImagesPart* part);
TSystemImagesPart& SystemImagesPart();

}
