/*
 * Drives a progress dialog during long file work and turns a click on Cancel into an exception
 * thrown from Report.
 */
#include "inspector/gui/FileProgress.h"

#include <QCoreApplication>

#include <algorithm>

namespace inspector::gui {

namespace {

// Sizes are scaled to this range to fit the dialog's int: 512 of 2048 gives 512 * 1000 / 2048 =
// 250.
constexpr int Steps = 1000;

}

TFileProgress::TFileProgress(QWidget* parent, const QString& label, bool cancellable, int delayMs)
    : FDialog(label, cancellable ? QCoreApplication::translate("FileProgress", "Cancel") : QString(), 0, Steps, parent)
{
    FDialog.setObjectName("fileProgress");
    FDialog.setWindowModality(Qt::WindowModal);
    FDialog.setMinimumDuration(delayMs);
    FDialog.setAutoClose(false);
    FDialog.setAutoReset(false);
    FDialog.setValue(0);
}

void TFileProgress::Report(size_t done, size_t total)
{
    // A modal dialog's setValue also runs the events, a click on Cancel
    // among them.
    if (total > 0)
        FDialog.setValue(static_cast<int>(std::min<size_t>(done, total) * Steps / total));
    if (FDialog.wasCanceled())
        throw EFileCancelled("cancelled");
}

}
