#include "core/report/TextMeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace report {

namespace {

// The renderer draws at the high resolution of the printer (1200 dpi).
constexpr double kMeasureDpi = 1200;
constexpr double kDotsPerMm = kMeasureDpi / 25.4;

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

struct WrappedTextMeasure::Metrics {
    explicit Metrics(const QFont &font)
        : metrics(font, &MeasureDevice())
        , font(font)
    {
    }
    QFontMetricsF metrics;
    QFont font;
    // A text that wraps is laid out as the renderer draws it: a painter on a device of the
    // printer's resolution, made when first needed.
    QImage device;
    QPainter painter;

    QPainter &layoutPainter()
    {
        if (!painter.isActive()) {
            device = MeasureDevice().copy();
            painter.begin(&device);
            painter.setFont(font);
        }
        return painter;
    }
};

WrappedTextMeasure::WrappedTextMeasure(const Font &font, double widthMm)
    : m_metrics(new Metrics(QtFont(font)))
    , m_widthMm(widthMm)
{
}

WrappedTextMeasure::~WrappedTextMeasure() = default;

double WrappedTextMeasure::heightMm(const QString &text) const
{
    const QFontMetricsF &metrics = m_metrics->metrics;
    const double lineHeight = metrics.height();
    if (text.isEmpty())
        return lineHeight / kDotsPerMm;
    // Most texts stand on one line: their advance tells it without laying them out. A text
    // near the edge is laid out as it is drawn.
    const double widthDots = m_widthMm * kDotsPerMm;
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) < widthDots - kDotsPerMm)
        return lineHeight / kDotsPerMm;
    // Wrapped at the blanks, and inside a word that is wider than the column on its own.
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QRectF used = m_metrics->layoutPainter().boundingRect(QRectF(0, 0, widthDots, 0), text, option);
    return qMax(used.height(), lineHeight) / kDotsPerMm;
}

double WrappedTextHeightMm(const QString &text, const Font &font, double widthMm)
{
    return WrappedTextMeasure(font, widthMm).heightMm(text);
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
