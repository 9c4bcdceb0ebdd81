#pragma once

#include "core/report/ReportModel.h"

#include <QString>

#include <memory>

class QFontMetricsF;

// How much room a text of a report takes when the renderer draws it. Measured at the
// printer's resolution, so that a band sized by these figures holds what is drawn in it.
// Needs a running Qt GUI application (fonts).
namespace report {

// Height of a wrapped text in a column widthMm wide, as a Text with wordWrap is drawn: broken
// at the blanks, and inside a word wider than the column on its own; at least one line, also for
// an empty text.
double WrappedTextHeightMm(const QString &text, const Font &font, double widthMm);

// Heights of wrapped texts in one font and column, as WrappedTextHeightMm gives them; the font
// is looked up once for all the texts measured.
class WrappedTextMeasure {
public:
    WrappedTextMeasure(const Font &font, double widthMm);
    ~WrappedTextMeasure();
    WrappedTextMeasure(const WrappedTextMeasure &) = delete;
    WrappedTextMeasure &operator=(const WrappedTextMeasure &) = delete;
    double heightMm(const QString &text) const;

private:
    struct Metrics;
    std::unique_ptr<Metrics> m_metrics;
    double m_widthMm;
};

// Widths of texts drawn on one line in one font (the advance of their characters, as the renderer
// lays a line out); the font is looked up once for all the texts measured.
class LineWidthMeasure {
public:
    explicit LineWidthMeasure(const Font &font);
    ~LineWidthMeasure();
    LineWidthMeasure(const LineWidthMeasure &) = delete;
    LineWidthMeasure &operator=(const LineWidthMeasure &) = delete;
    double widthMm(const QString &text) const;

private:
    std::unique_ptr<QFontMetricsF> m_metrics;
};

// Height of one line of the font.
double LineHeightMm(const Font &font);

// Width of the text drawn on one line.
double TextWidthMm(const QString &text, const Font &font);

} // namespace report
