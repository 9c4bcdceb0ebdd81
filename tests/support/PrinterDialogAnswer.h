#pragma once

#include "core/ui/ReportPrinter.h"

#include <QPageLayout>
#include <QPrinter>

#include <optional>

// Answers the printer dialog while it lives (OK while accept is set, otherwise Cancel), with the
// page set when one is, counting how often it was asked; Qt's dialog comes back afterwards.
class PrinterDialogAnswer {
public:
    PrinterDialogAnswer()
    {
        SetPrinterDialog([this](QPrinter &printer, QWidget *) {
            ++asked;
            if (page)
                printer.setPageLayout(*page);
            return accept;
        });
    }
    ~PrinterDialogAnswer() { SetPrinterDialog({}); }
    PrinterDialogAnswer(const PrinterDialogAnswer &) = delete;
    PrinterDialogAnswer &operator=(const PrinterDialogAnswer &) = delete;

    bool accept = true;
    std::optional<QPageLayout> page; // the sheet and orientation picked
    int asked = 0;
};
