#pragma once

#include "core/dump/DumpTools.h"
#include "core/ui/WindowContext.h"

#include <QString>

#include <functional>

// Progress of a dump or a load: the main window's condominium label becomes "." and
// grows by a dot at every step; restore() shows the open condominium's name again.
class LabelDots {
public:
    explicit LabelDots(const WindowContext &context) : m_context(context) {}
    ProgressDot callback();
    void restore();

private:
    const WindowContext m_context;
    bool m_started = false;
};

class QDialog;

// An export window's run, with the dots going: the condominium names are checked first;
// write() gives an error text, shown after "Hiba történt az exportálás során! ", or ""
// when the file is written, and the window closes with `success` in a box.
void RunDatabaseExport(QDialog *window, const WindowContext &context,
                       const std::function<QString(const ProgressDot &)> &write, const QString &success);
