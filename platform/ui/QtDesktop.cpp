// The desktop part of the widget set: the GUI application object and the
// system colours from its palette.

#include "platform/DesktopPart.h"
#include "platform/ui/QtBridge.h"
#include "platform/WidgetSet.h"

#include <QApplication>
#include <QPalette>

#include <array>

namespace vcl {

namespace {

struct TSystemColorRole {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// Where each system colour comes from in the palette, by index.
constexpr std::array<TSystemColorRole, SystemColorCount> SystemColorRoles { {
    { QPalette::Active, QPalette::Button }, // clScrollBar
    { QPalette::Active, QPalette::Dark }, // clBackground
    { QPalette::Active, QPalette::Highlight }, // clActiveCaption
    { QPalette::Inactive, QPalette::Mid }, // clInactiveCaption
    { QPalette::Active, QPalette::Window }, // clMenu
    { QPalette::Active, QPalette::Base }, // clWindow
    { QPalette::Active, QPalette::Shadow }, // clWindowFrame
    { QPalette::Active, QPalette::WindowText }, // clMenuText
    { QPalette::Active, QPalette::Text }, // clWindowText
    { QPalette::Active, QPalette::HighlightedText }, // clCaptionText
    { QPalette::Active, QPalette::Window }, // clActiveBorder
    { QPalette::Inactive, QPalette::Window }, // clInactiveBorder
    { QPalette::Active, QPalette::Dark }, // clAppWorkSpace
    { QPalette::Active, QPalette::Highlight }, // clHighlight
    { QPalette::Active, QPalette::HighlightedText }, // clHighlightText
    { QPalette::Active, QPalette::Button }, // clBtnFace
    { QPalette::Active, QPalette::Dark }, // clBtnShadow
    { QPalette::Disabled, QPalette::Text }, // clGrayText
    { QPalette::Active, QPalette::ButtonText }, // clBtnText
    { QPalette::Inactive, QPalette::Text }, // clInactiveCaptionText
    { QPalette::Active, QPalette::Light }, // clBtnHighlight
    { QPalette::Active, QPalette::Shadow }, // cl3DDkShadow
    { QPalette::Active, QPalette::Midlight }, // cl3DLight
    { QPalette::Active, QPalette::ToolTipText }, // clInfoText
    { QPalette::Active, QPalette::ToolTipBase }, // clInfoBk
} };

class TQtDesktop final : public TDesktopPart {
public:
    std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) override
    {
        return std::make_unique<QApplication>(argc, argv);
    }

    int32_t SystemColor(uint32_t index) override
    {
        const TSystemColorRole& entry = SystemColorRoles.at(index);
        const QColor color = QGuiApplication::palette().color(entry.Group, entry.Role);
        return detail::FromQRgb(color.rgb());
    }
};

TQtDesktop GDesktop;
const TWidgetSetRegistration GRegistration { [] { SetDesktopPart(&GDesktop); } };

}

}
