#include "core/report/TextMeasure.h"

#include "core/report/TextLines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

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

// The measures of a font learn the advances of the characters they meet, and of their pairs,
// once this many texts have been measured in it: a text of its own is measured sooner than its
// pairs are learnt.
constexpr int kLearnAfter = 16;
// The characters whose advances, and their pairs', are kept for a font, in the order they are met.
constexpr int kKept = 128;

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

// What the measures of a font learn of it as they measure texts. A font's characters and advances
// do not change while the program runs, so what is learnt is kept for the thread's life.
struct Learnt {
    // The texts measured in the font.
    int texts = 0;
    // Whether a character below kPlainEnd is drawn by the font itself: 0 not looked at yet, 1 it
    // is, 2 it is not (or it is one the layout treats apart: a control character, the soft hyphen).
    std::array<quint8, kPlainEnd> plain{};
    // A plain character's place among the kept ones (0: none yet), their advances in dots, and
    // what each pair of them adds to the advances of its two (NaN: not learnt yet). A pair that
    // narrows (a kerning, a ligature) adds nothing here, so that a sum of them is never short of
    // a text's advance where the font widens pair by pair.
    std::array<quint8, kPlainEnd> kept{};
    std::vector<QChar> keptChars;
    std::vector<double> advances;
    std::vector<float> widenings;
};

Learnt &LearntOf(const Font &font)
{
    thread_local std::vector<std::pair<Font, std::unique_ptr<Learnt>>> fonts;
    for (auto &[known, learnt] : fonts)
        if (known.pointSize == font.pointSize && known.bold == font.bold && known.italic == font.italic
            && known.family == font.family)
            return *learnt;
    return *fonts.emplace_back(font, std::make_unique<Learnt>()).second;
}

} // namespace

struct FontMeasure::Metrics {
    explicit Metrics(const Font &font)
        : font(QtFont(font))
        , metrics(this->font, &MeasureDevice())
        , lineHeight(metrics.height())
        , leading(metrics.leading())
        , bearingRoom(qMax(0.0, -metrics.minRightBearing()))
        , learnt(LearntOf(font))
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
    Learnt &learnt;
    QRawFont raw;
    // A text that does not plainly stand on its lines is laid out as the renderer draws it: a
    // painter on a device of the printer's resolution, made when first needed.
    QImage device;
    QPainter painter;

    bool isPlain(char16_t c)
    {
        if (c >= kPlainEnd)
            return false;
        quint8 &known = learnt.plain[c];
        if (known == 0) {
            const bool apart = c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xad;
            if (!apart && !raw.isValid())
                raw = QRawFont::fromFont(font);
            known = !apart && raw.supportsCharacter(QChar(c)) ? 1 : 2;
        }
        return known == 1;
    }

    // The place of a plain character among the kept ones; -1 when there is no room left.
    int keptIndex(char16_t c)
    {
        quint8 &place = learnt.kept[c];
        if (place == 0) {
            if (learnt.keptChars.size() == size_t(kKept))
                return -1;
            learnt.keptChars.push_back(QChar(c));
            learnt.advances.push_back(metrics.horizontalAdvance(QString(QChar(c))));
            place = quint8(learnt.keptChars.size());
        }
        return place - 1;
    }

    double widening(int first, int second)
    {
        float &widening = learnt.widenings[size_t(first * kKept + second)];
        if (std::isnan(widening)) {
            const QChar pair[] = {learnt.keptChars[size_t(first)], learnt.keptChars[size_t(second)]};
            const double advance = metrics.horizontalAdvance(QString(pair, 2));
            widening = float(qMax(0.0, advance - learnt.advances[size_t(first)] - learnt.advances[size_t(second)]));
        }
        return widening;
    }

    // At least the advance in dots of a paragraph of plain characters: its characters' advances
    // and what their pairs widen them by; infinite when it holds a character beyond the kept ones.
    double advanceBound(const QString &paragraph)
    {
        if (learnt.widenings.empty())
            learnt.widenings.assign(size_t(kKept * kKept), std::numeric_limits<float>::quiet_NaN());
        double bound = 0;
        int previous = -1;
        for (const QChar c : paragraph) {
            const int index = keptIndex(c.unicode());
            if (index < 0)
                return std::numeric_limits<double>::infinity();
            bound += learnt.advances[size_t(index)];
            if (previous >= 0)
                bound += widening(previous, index);
            previous = index;
        }
        return bound;
    }

    // Whether a paragraph (a text without a line break) of plain characters stands on one line
    // with `room` dots for its advance, told from the advances learnt, once a few texts have been
    // measured in the font; false also when they cannot tell.
    bool boundFits(const QString &paragraph, double room)
    {
        for (const QChar c : paragraph)
            if (!isPlain(c.unicode()))
                return false;
        const bool learning = learnt.texts > kLearnAfter || ++learnt.texts > kLearnAfter;
        return learning && advanceBound(paragraph) <= room;
    }

    // The same, told from the paragraph's own advance.
    bool advanceFits(const QString &paragraph, double room)
    {
        for (const QChar c : paragraph)
            if (!isPlain(c.unicode()))
                return false;
        return paragraph.isEmpty() || metrics.horizontalAdvance(paragraph) <= room;
    }

    // The lines of a text when each of its paragraphs stands on one line, as fits(paragraph)
    // tells; none when one may not. Each line break starts a line.
    template <typename Fits>
    std::optional<qsizetype> linesWhereEachFits(const QString &text, Fits fits)
    {
        qsizetype lines = 0;
        for (qsizetype from = 0; from <= text.size(); ++lines) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), from);
            if (end < 0)
                end = text.size();
            const bool whole = from == 0 && end == text.size();
            if (!fits(whole ? text : text.mid(from, end - from)))
                return std::nullopt;
            from = end + 1;
        }
        return lines;
    }

    // The heights in dots of the texts that the advances learnt could not tell, by column width
    // and text: each is measured once.
    QHash<std::pair<double, QString>, double> measured;

    // The height in dots of `lines` lines of the font stacked as the layout stacks them: each
    // line after the first starts on a whole dot, the leading below the line above.
    double linesHeight(qsizetype lines) const
    {
        double height = lineHeight;
        for (qsizetype i = 1; i < lines; ++i)
            height = std::ceil(height + leading) + lineHeight;
        return height;
    }

    // Whether a line stands in a column widthDots wide: its advance, what its last glyph reaches
    // beyond it and a dot to spare. Told from the advances learnt where they tell.
    bool lineFits(QStringView line, double widthDots)
    {
        if (line.isEmpty())
            return true;
        const QString text = line.toString();
        const QChar last = text.back();
        const double room = widthDots - kSpareDots - (last.isSurrogate() ? bearingRoom : qMax(0.0, -metrics.rightBearing(last)));
        if (learnt.texts > kLearnAfter && std::all_of(text.begin(), text.end(), [this](QChar c) { return isPlain(c.unicode()); })
            && advanceBound(text) <= room)
            return true;
        return metrics.horizontalAdvance(text) <= room;
    }

    // The text with a line break where it breaks in a column widthDots wide.
    QString broken(const QString &text, double widthDots)
    {
        return BreakLines(text, [&](QStringView line) { return lineFits(line, widthDots); });
    }

    // Whether each paragraph of the text stands on one line with `room` dots for its advance.
    bool eachParagraphFits(const QString &text, double room)
    {
        return linesWhereEachFits(text, [&](const QString &p) { return boundFits(p, room); })
               || linesWhereEachFits(text, [&](const QString &p) { return advanceFits(p, room); });
    }

    // The height in dots of the lines of a broken text as the renderer lays them out in a column
    // widthDots wide: none of them wraps there.
    double laidOutHeight(const QString &lines, double widthDots)
    {
        if (!painter.isActive()) {
            device = MeasureDevice().copy();
            painter.begin(&device);
            painter.setFont(font);
        }
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return qMax(painter.boundingRect(QRectF(0, 0, widthDots, 0), lines, option).height(), lineHeight);
    }
};

FontMeasure::FontMeasure(const Font &font)
    : m_metrics(new Metrics(font))
{
}

FontMeasure::~FontMeasure() = default;

double FontMeasure::heightMm(const QString &text, double widthMm) const
{
    Metrics &m = *m_metrics;
    const double widthDots = widthMm * kDotsPerMm;
    // The room for a line's advance: the column, less what its last glyph may reach beyond it.
    const double room = widthDots - m.bearingRoom - kSpareDots;
    if (const auto lines = m.linesWhereEachFits(text, [&](const QString &p) { return m.boundFits(p, room); }))
        return m.linesHeight(*lines) / kDotsPerMm;
    // Told by the paragraphs' own advances, or laid out when one of them wraps (or may).
    double &height = m.measured[{widthDots, text}]; // 0 when not measured yet: no text is 0 high
    if (height == 0) {
        const auto lines = m.linesWhereEachFits(text, [&](const QString &p) { return m.advanceFits(p, room); });
        height = lines ? m.linesHeight(*lines) : m.laidOutHeight(m.broken(text, widthDots), widthDots);
    }
    return height / kDotsPerMm;
}

QString FontMeasure::linesAsDrawn(const QString &text, double widthMm) const
{
    Metrics &m = *m_metrics;
    const double widthDots = widthMm * kDotsPerMm;
    return m.eachParagraphFits(text, widthDots - m.bearingRoom - kSpareDots) ? text : m.broken(text, widthDots);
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

QString LinesAsDrawn(const QString &text, const Font &font, double widthMm)
{
    return FontMeasure(font).linesAsDrawn(text, widthMm);
}

LineWidthMeasure::LineWidthMeasure(const Font &font)
    : m_metrics(new QFontMetricsF(QtFont(font), &MeasureDevice()))
{
}

LineWidthMeasure::~LineWidthMeasure() = default;

double LineWidthMeasure::widthMm(const QString &text) const
{
    return m_metrics->horizontalAdvance(text) / kDotsPerMm;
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
