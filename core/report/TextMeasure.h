#pragma once

#include "core/report/ReportModel.h"

#include <QString>

// How much room a text of a report takes when the renderer draws it. Measured at the
// printer's resolution, so that a band sized by these figures holds what is drawn in it.
// Needs a running Qt GUI application (fonts).
namespace report {

// Height of a wrapped text in a column widthMm wide (word wrap, as a Text with wordWrap
// is drawn); at least one line, also for an empty text.
double WrappedTextHeightMm(const QString &text, const Font &font, double widthMm);

// Height of one line of the font.
double LineHeightMm(const Font &font);

// Width of the text drawn on one line.
double TextWidthMm(const QString &text, const Font &font);

} // namespace report
