#include "core/report/TextMeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextOption>

#include <array>
#include <cmath>

namespace report {

namespace {

// The renderer draws at the high resolution of the printer (1200 dpi).
constexpr double kMeasureDpi = 1200;
constexpr double kDotsPerMm = kMeasureDpi / 25.4;

// The characters a text measured by its advance may hold: Latin and the common signs below the
// combining marks, which the layout keeps in one run of the font. A line that holds a character
// of another script takes that script's font and its height, so such a text is laid out.
constexpr char16_t kPlainEnd = 0x300;

// The layout holds a line's width in 64ths of a dot: one dot to spare keeps a text that is told
// to fit on the safe side of its rounding.
constexpr double kSpareDots = 1;

const QImage &MeasureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = int(std::lround(kMeasureDpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

QFont QtFont(const Font &font)
{
    QFont result(font.family);
    result.setPointSizeF(font.pointSize);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    return QFont(result, &MeasureDevice());
}

} // namespace

struct FontMeasure::Metrics {
    explicit Metrics(const QFont &font)
        : font(font)
        , metrics(font, &MeasureDevice())
        , lineHeight(metrics.height())
        , leading(metrics.leading())
        , bearingRoom(qMax(0.0, -metrics.minRightBearing()))
    {
    }

    QFont font;
    QFontMetricsF metrics;
    // A line's height and the leading between lines, in dots.
    double lineHeight;
    double leading;
    // The farthest a glyph of the font reaches beyond its advance: the layout counts it at a
    // line's end.
    double bearingRoom;
    // Whether a character below kPlainEnd is drawn by the font itself: 0 not looked at yet, 1 it
    // is, 2 it is not (or it is one the layout treats apart: a control character, the soft hyphen).
    std::array<quint8, kPlainEnd> plain{};
    QRawFont raw;
    // A text that does not plainly stand on its lines is laid out as the renderer draws it: a
    // painter on a device of the printer's resolution, made when first needed.
    QImage device;
    QPainter painter;

    bool isPlain(char16_t c)
    {
        if (c >= kPlainEnd)
            return false;
        quint8 &known = plain[c];
        if (known == 0) {
            const bool apart = c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xad;
            if (!apart && !raw.isValid())
                raw = QRawFont::fromFont(font);
            known = !apart && raw.supportsCharacter(QChar(c)) ? 1 : 2;
        }
        return known == 1;
    }

    // Whether a paragraph (a text without a line break) stands on one line of a column widthDots
    // wide, told from its advance and the room its last glyph may take beyond it; false also when
    // only laying it out can tell.
    bool standsOnOneLine(const QString &paragraph, double widthDots)
    {
        for (const QChar c : paragraph)
            if (!isPlain(c.unicode()))
                return false;
        return paragraph.isEmpty() || metrics.horizontalAdvance(paragraph) + bearingRoom + kSpareDots <= widthDots;
    }

    // The height in dots of `lines` lines of the font stacked as the layout stacks them: each
    // line after the first starts on a whole dot, the leading below the line above.
    double linesHeight(qsizetype lines) const
    {
        double height = lineHeight;
        for (qsizetype i = 1; i < lines; ++i)
            height = std::ceil(height + leading) + lineHeight;
        return height;
    }

    // The height in dots of the text laid out in a column widthDots wide: wrapped at the blanks,
    // and inside a word that is wider than the column on its own.
    double laidOutHeight(const QString &text, double widthDots)
    {
        if (!painter.isActive()) {
            device = MeasureDevice().copy();
            painter.begin(&device);
            painter.setFont(font);
        }
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return qMax(painter.boundingRect(QRectF(0, 0, widthDots, 0), text, option).height(), lineHeight);
    }
};

FontMeasure::FontMeasure(const Font &font)
    : m_metrics(new Metrics(QtFont(font)))
{
}

FontMeasure::~FontMeasure() = default;

double FontMeasure::heightMm(const QString &text, double widthMm) const
{
    Metrics &m = *m_metrics;
    const double widthDots = widthMm * kDotsPerMm;
    // Each line break starts a line; when every paragraph stands on one line, the lines are
    // counted, and only a text with a paragraph that wraps (or may) is laid out.
    qsizetype lines = 0;
    for (qsizetype from = 0; from <= text.size(); ++lines) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        const bool whole = from == 0 && end == text.size();
        if (!m.standsOnOneLine(whole ? text : text.mid(from, end - from), widthDots))
            return m.laidOutHeight(text, widthDots) / kDotsPerMm;
        from = end + 1;
    }
    return m.linesHeight(lines) / kDotsPerMm;
}

WrappedTextMeasure::WrappedTextMeasure(const Font &font, double widthMm)
    : m_font(font)
    , m_widthMm(widthMm)
{
}

double WrappedTextHeightMm(const QString &text, const Font &font, double widthMm)
{
    return FontMeasure(font).heightMm(text, widthMm);
}

double LineHeightMm(const Font &font)
{
    return QFontMetricsF(QtFont(font), &MeasureDevice()).height() / kDotsPerMm;
}

double TextWidthMm(const QString &text, const Font &font)
{
    const QFontMetricsF metrics(QtFont(font), &MeasureDevice());
    return metrics.boundingRect(QRectF(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text).width() / kDotsPerMm;
}

} // namespace report
