#pragma once

// The progress of opening or saving a form file: a dialog that shows once
// the work has taken longer than a moment, with a Cancel button where the
// work may stop (an open), as the reader and the writer tell how far they
// are.

#include "platform/Exceptions.h"

#include <QProgressDialog>

#include <cstddef>

namespace inspector::gui {

// Raised out of a reader's progress once the user cancelled.
class EFileCancelled : public vcl::Exception {
public:
    using vcl::Exception::Exception;
    const char* ClassName() const noexcept override { return "EFileCancelled"; }
};

class TFileProgress {
public:
    // How long work goes on before its progress shows.
    static constexpr int DefaultDelayMs = 500;

    TFileProgress(QWidget* parent, const QString& label, bool cancellable, int delayMs = DefaultDelayMs);

    // `done` of `total`; raises EFileCancelled when the user cancelled.
    void Report(size_t done, size_t total);

private:
    QProgressDialog FDialog;
};

}
