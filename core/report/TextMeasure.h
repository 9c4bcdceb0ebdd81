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
// at the blanks, and inside a word wider than the column on its own (TextLines.h); at least one
// line, also for an empty text.
double WrappedTextHeightMm(const QString &text, const Font &font, double widthMm);

// A wrapped text as the renderer draws it in a column widthMm wide: its lines parted by "\n"
// (BreakLines), where a line fits with what its last glyph reaches beyond its advance and a dot
// to spare; the text as it is where no paragraph breaks. The lines are laid out as they are: the
// layout finds none of them too wide.
QString LinesAsDrawn(const QString &text, const Font &font, double widthMm);

// Heights of wrapped texts in one font, in columns of any width, as WrappedTextHeightMm gives
// them. The font is looked up once for all the texts measured. A text whose lines each stand on
// one line of the column (the most of a report's texts) is measured by its advance, without
// laying it out: once a few texts have been measured in the font, the advance is bounded from the
// advances of its characters and of their pairs, which are learnt as they are first met and kept
// for the thread's life; near the column's edge the text's own advance tells. A text that wraps
// (or may) is broken into lines and laid out as the renderer lays it out, once for each width. A
// measure is used in the thread that made it.
class FontMeasure {
public:
    explicit FontMeasure(const Font &font);
    ~FontMeasure();
    FontMeasure(const FontMeasure &) = delete;
    FontMeasure &operator=(const FontMeasure &) = delete;
    double heightMm(const QString &text, double widthMm) const;
    // As LinesAsDrawn gives them.
    QString linesAsDrawn(const QString &text, double widthMm) const;

private:
    struct Metrics;
    std::unique_ptr<Metrics> m_metrics;
};

// Heights of wrapped texts in one font and column, as WrappedTextHeightMm gives them.
class WrappedTextMeasure {
public:
    WrappedTextMeasure(const Font &font, double widthMm);
    double heightMm(const QString &text) const { return m_font.heightMm(text, m_widthMm); }

private:
    FontMeasure m_font;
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
