#pragma once

#include "core/report/ReportModel.h"
#include "core/ui/ReportPrinter.h"

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

// What pdftotext with this option reads from the document's printed PDF ("" when the PDF
// cannot be written).
inline QString PdfToText(const report::Document &doc, const QString &option)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    if (!SaveReportPdf(doc, pdf))
        return {};
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {option, pdf, QStringLiteral("-")});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a document as pdftotext reads its printed PDF with the layout kept ("" when
// the PDF cannot be written). A "fi" ligature reads as the two letters.
inline QString PdfText(const report::Document &doc)
{
    return PdfToText(doc, QStringLiteral("-layout")).replace(QChar(0xFB01), QStringLiteral("fi"));
}

// A word of a printed PDF where pdftotext finds it: its page (from 0) and its box in millimetres
// from the page's top-left corner, as the report model places its items. The text of a word is
// all there even where the drawing clips it, so a box past its cell shows a text cut off on paper.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};

inline QList<PdfWord> PdfWords(const report::Document &doc)
{
    const QString html = PdfToText(doc, QStringLiteral("-bbox"));
    static const QRegularExpression item(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr double kMmPerPoint = 25.4 / 72;
    QList<PdfWord> words;
    int page = -1;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QPointF from(m.captured(1).toDouble() * kMmPerPoint, m.captured(2).toDouble() * kMmPerPoint);
        const QPointF to(m.captured(3).toDouble() * kMmPerPoint, m.captured(4).toDouble() * kMmPerPoint);
        words.append({page, text, QRectF(from, to)});
    }
    return words;
}
