#include "inspector/gui/WindowMain.h"

#include "inspector/core/Texts.h"
#include "inspector/gui/Desktop.h"
#include "inspector/gui/InspectorWindow.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/ValueEditor.h"
#include "platform/AtomicFile.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <iostream>

namespace inspector::gui {

using namespace vcl;

namespace {

// How long a picture waits for the window system to show the window.
constexpr int ExposeWaitMs = 3000;
constexpr int SettleMs = 300;

// The window with every other visible top-level window (pop-ups, the set
// pop-up, dialogs) drawn where it is on the screen, in the screen's device
// pixels: at a scale of 2 the picture has twice the pixels each way.
QImage Picture(QWidget& window)
{
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    QRect area(QPoint(0, 0), window.size());
    const QList<QWidget*> others = QApplication::topLevelWidgets();
    for (QWidget* other : others) {
        if (other != &window && other->isVisible())
            area |= QRect(other->mapToGlobal(QPoint(0, 0)) - origin, other->size());
    }
    const qreal ratio = window.devicePixelRatioF();
    QImage image((QSizeF(area.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(window.palette().color(QPalette::Dark));
    QPainter painter(&image);
    painter.translate(-area.topLeft());
    painter.drawPixmap(0, 0, window.grab());
    for (QWidget* other : others) {
        if (other != &window && other->isVisible())
            painter.drawPixmap(other->mapToGlobal(QPoint(0, 0)) - origin, other->grab());
    }
    return image;
}

void WaitUntilShown(QWidget& window)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ExposeWaitMs && !(window.windowHandle() && window.windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Let the first paints and layouts run.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Prepare(TInspectorWindow& window, const TWindowOptions& options)
{
    if (options.Events)
        window.ShowPage(TInspectorModel::TPage::pgEvents);
    if (!options.Select.empty()) {
        std::vector<TPersistent*> selection;
        for (const std::string& name : options.Select) {
            if (TComponent* component = window.Model().FindComponent(name))
                selection.push_back(component);
            else
                std::cerr << "vantor-inspector: "
                          << TranslateText("WindowMain", QT_TRANSLATE_NOOP("WindowMain", "no component %1"), { name })
                          << '\n';
        }
        if (!selection.empty())
            window.Select(std::move(selection));
    }
    TPropertyGrid& grid = window.Grid();
    for (const std::string& path : options.Expand)
        grid.SetExpanded(path, true);
    if (!options.Current.empty() && !grid.SetCurrentPath(options.Current))
        std::cerr << "vantor-inspector: "
                  << TranslateText("WindowMain", QT_TRANSLATE_NOOP("WindowMain", "no row %1"), { options.Current })
                  << '\n';
}

}

int RunWindow(
    std::unique_ptr<TComponent> form, const std::string& fileName, const TWindowOptions& options, TPackageSet* packages)
{
    SetUpWindowIcon();
    const bool picture = !options.Screenshot.empty();
    TInspectorWindow window(std::move(form), ToQt(fileName), !picture || !options.Popup.empty());
    window.SetPackages(packages);
    // A picture shows the window as it first opens, whatever the last run left.
    if (!picture)
        window.KeepLayout();
    Prepare(window, options);
    window.show();
    if (!picture)
        return QApplication::exec();

    WaitUntilShown(window);
    int status = 0;
    // The picture is taken from a timer, so that it is also taken while a
    // pop-up's or dialog's own event loop runs.
    QTimer::singleShot(SettleMs, &window, [&] {
        // Made whole in memory and written as every other file is.
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !Picture(window).save(&buffer, "PNG")) {
            std::cerr << "vantor-inspector: "
                      << TranslateText(
                             "WindowMain", QT_TRANSLATE_NOOP("WindowMain", "cannot write %1"), { options.Screenshot })
                      << '\n';
            status = 2;
        } else {
            try {
                WriteFileAtomically(options.Screenshot, png.toStdString());
            } catch (const EFileWriteError& e) {
                std::cerr << "vantor-inspector: "
                          << TranslateText("WindowMain", QT_TRANSLATE_NOOP("WindowMain", "cannot write %1: %2"),
                                 { options.Screenshot, e.Reason() })
                          << '\n';
                status = 2;
            }
        }
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other != &window && other->isVisible())
                other->close();
        }
        QApplication::exit(status);
    });
    TPropertyGrid& grid = window.Grid();
    QTimer::singleShot(0, &window, [&] {
        if (!options.DropDown.empty() && grid.SetCurrentPath(options.DropDown) && grid.StartEdit())
            grid.OpenValueList();
        if (!options.Popup.empty() && grid.SetCurrentPath(options.Popup)) {
            // A pop-up opens at the cursor, as after a click on the row's
            // ellipsis button.
            if (grid.StartEdit() && grid.Editor() && grid.Editor()->EllipsisButton()) {
                const QToolButton* button = grid.Editor()->EllipsisButton();
                QCursor::setPos(button->mapToGlobal(button->rect().center()));
            }
            grid.EditCurrent();
        }
    });
    QApplication::exec();
    window.Document().SetClean();
    return status;
}

}
