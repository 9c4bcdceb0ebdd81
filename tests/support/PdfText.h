#pragma once

#include "core/report/ReportModel.h"
#include "core/report/TextLines.h"
#include "core/report/TextMeasure.h"
#include "core/ui/ReportPrinter.h"

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QRegularExpression>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

// A text read from a PDF with the font's ligatures ("fi", "fl", ...) as their letters.
inline QString WithLigaturesAsLetters(QString text)
{
    static const struct {
        char16_t ligature;
        const char *letters;
    } kLigatures[] = {{0xFB00, "ff"}, {0xFB01, "fi"}, {0xFB02, "fl"}, {0xFB03, "ffi"}, {0xFB04, "ffl"}};
    for (const auto &l : kLigatures)
        text.replace(QChar(l.ligature), QLatin1String(l.letters));
    return text;
}

// What pdftotext with this option reads from a PDF file. A ligature of the font ("fi", "fl",
// ...) reads as its letters.
inline QString PdfFileToText(const QString &pdf, const QString &option)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {option, pdf, QStringLiteral("-")});
    process.waitForFinished();
    return WithLigaturesAsLetters(QString::fromUtf8(process.readAllStandardOutput()));
}

// What pdftotext with this option reads from the document's printed PDF ("" when the PDF
// cannot be written).
inline QString PdfToText(const report::Document &doc, const QString &option)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    if (!SaveReportPdf(doc, pdf))
        return {};
    return PdfFileToText(pdf, option);
}

// The text of a document as pdftotext reads its printed PDF with the layout kept ("" when
// the PDF cannot be written).
inline QString PdfText(const report::Document &doc)
{
    return PdfToText(doc, QStringLiteral("-layout"));
}

// A word of a printed PDF where pdftotext finds it: its page (from 0) and its box in millimetres
// from the page's top-left corner, as the report model places its items. The text of a word is
// all there even where the drawing clips it, so a box past its cell shows a text cut off on paper.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};

// The pages of a printed PDF as pdftotext -bbox reads them: each page's size in millimetres and
// the words on them.
struct PdfPages {
    QList<QSizeF> sizes;
    QList<PdfWord> words;
};

inline PdfPages ReadPdfPages(const QString &html)
{
    static const QRegularExpression item(QStringLiteral(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"|"
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr double kMmPerPoint = 25.4 / 72;
    PdfPages pages;
    QList<PdfWord> &words = pages.words;
    int page = -1;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            pages.sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) * kMmPerPoint);
            continue;
        }
        QString text = m.captured(7);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        text = WithLigaturesAsLetters(text);
        const QPointF from(m.captured(3).toDouble() * kMmPerPoint, m.captured(4).toDouble() * kMmPerPoint);
        const QPointF to(m.captured(5).toDouble() * kMmPerPoint, m.captured(6).toDouble() * kMmPerPoint);
        words.append({page, text, QRectF(from, to)});
    }
    return pages;
}

inline QList<PdfWord> PdfWords(const report::Document &doc)
{
    return ReadPdfPages(PdfToText(doc, QStringLiteral("-bbox"))).words;
}

// The pages of a PDF file, as ReadPdfPages reads them.
inline PdfPages PdfFilePages(const QString &pdf)
{
    return ReadPdfPages(PdfFileToText(pdf, QStringLiteral("-bbox")));
}

// How far a word that pdftotext finds may stand past its text's box: the renderer places glyphs by
// the advances of the printer's font, pdftotext measures them by the widths of the PDF's font, and
// a line of them differs by some hundredths of a millimetre. A text cut off by its box stands past
// it by a glyph or more.
inline constexpr double kPdfWordToleranceMm = 0.1;

// Whether two words of a printed PDF stand on one line.
inline bool OnOneLine(const PdfWord &a, const PdfWord &b)
{
    return a.page == b.page && std::abs(a.box.top() - b.box.top()) < 0.3 && std::abs(a.box.bottom() - b.box.bottom()) < 0.3;
}

// The lines pdftotext finds inside a box on a page, from the top, each its words from the left
// parted by a blank.
inline QStringList PrintedLines(const QList<PdfWord> &words, int page, const QRectF &box)
{
    constexpr double kTolerance = kPdfWordToleranceMm;
    const QRectF area = box.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
    QList<PdfWord> inside;
    for (const PdfWord &w : words)
        if (w.page == page && area.contains(w.box))
            inside.append(w);
    std::sort(inside.begin(), inside.end(), [](const PdfWord &a, const PdfWord &b) { return a.box.top() < b.box.top(); });
    QList<QList<PdfWord>> rows;
    for (const PdfWord &w : inside)
        if (!rows.isEmpty() && OnOneLine(rows.last().first(), w))
            rows.last().append(w);
        else
            rows.append({w});
    QStringList lines;
    for (QList<PdfWord> &row : rows) {
        std::sort(row.begin(), row.end(), [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const PdfWord &w : row)
            texts << w.text;
        lines << texts.join(QLatin1Char(' '));
    }
    return lines;
}

// The words of the document's texts that pdftotext does not find whole on one line inside their
// text's box on its page, each as "page: text: word"; only the texts listed, or every text when
// none is. The words are those a wrapped text keeps whole (report::TextWords): a number with its
// thousands separators and unit is one ("3 456,78 m3"). A word wider than its box on its own may
// break: its pieces are found in order inside the box. A text cut off by its box is still all in
// the PDF, past the box's edge.
inline QStringList WordsOutsideTheirBoxes(const report::Document &doc, const QStringList &only = {})
{
    const QList<PdfWord> words = PdfWords(doc);
    QStringList outside;
    for (int p = 0; p < doc.pages.size(); ++p) {
        for (const report::Item &item : doc.pages[p].items) {
            const auto *text = std::get_if<report::Text>(&item);
            if (!text || (!only.isEmpty() && !only.contains(text->text)))
                continue;
            const QStringList lines = PrintedLines(words, p, text->rect);
            const QString pieces = lines.join(QString()).remove(QLatin1Char(' '));
            for (const QString &paragraph : text->text.split(QLatin1Char('\n'))) {
                for (const report::TextSpan &span : report::TextWords(paragraph)) {
                    // pdftotext parts the word where it has blanks.
                    const QString word = paragraph.mid(span.from, span.to - span.from)
                                             .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                                             .join(QLatin1Char(' '));
                    const bool whole = std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
                        return (QLatin1Char(' ') + line + QLatin1Char(' ')).contains(QLatin1Char(' ') + word + QLatin1Char(' '));
                    });
                    const bool tooWide = text->wordWrap
                                         && report::TextWidthMm(word, text->font) + kPdfWordToleranceMm > text->rect.width();
                    if (!whole && tooWide && pieces.contains(QString(word).remove(QLatin1Char(' '))))
                        continue;
                    if (!whole)
                        outside << QStringLiteral("%1: %2: %3").arg(p + 1).arg(text->text, word);
                }
            }
        }
    }
    return outside;
}

// The words of a printed PDF that stand over another word on their page, each pair as "page: word / word":
// texts laid out over each other.
inline QStringList OverlappingWords(const report::Document &doc)
{
    constexpr double kTolerance = 0.1;
    const QList<PdfWord> words = PdfWords(doc);
    QStringList overlapping;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QRectF a = words[i].box.adjusted(kTolerance, kTolerance, -kTolerance, -kTolerance);
        for (qsizetype j = i + 1; j < words.size(); ++j)
            if (words[j].page == words[i].page && a.intersects(words[j].box))
                overlapping << QStringLiteral("%1: %2 / %3").arg(words[i].page + 1).arg(words[i].text, words[j].text);
    }
    return overlapping;
}
