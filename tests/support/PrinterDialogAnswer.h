#pragma once

#include "core/ui/ReportPrinter.h"

// Answers the printer dialog while it lives (OK while accept is set, otherwise Cancel),
// counting how often it was asked; Qt's dialog comes back afterwards.
class PrinterDialogAnswer {
public:
    PrinterDialogAnswer()
    {
        SetPrinterDialog([this](QPrinter &, QWidget *) {
            ++asked;
            return accept;
        });
    }
    ~PrinterDialogAnswer() { SetPrinterDialog({}); }
    PrinterDialogAnswer(const PrinterDialogAnswer &) = delete;
    PrinterDialogAnswer &operator=(const PrinterDialogAnswer &) = delete;

    bool accept = true;
    int asked = 0;
};
