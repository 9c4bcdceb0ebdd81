#pragma once

#include "core/report/ReportModel.h"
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

// The words of the document's texts that pdftotext does not find whole inside their text's box on
// its page, each as "page: text: word"; only the texts listed, or every text when none is. A text cut
// off by its box is still all in the PDF, past the box's edge. A word broken after a hyphen of its own
// ("Nagy-" / "Szabó") counts as whole when its pieces are inside the box.
inline QStringList WordsOutsideTheirBoxes(const report::Document &doc, const QStringList &only = {})
{
    constexpr double kTolerance = kPdfWordToleranceMm;
    const QList<PdfWord> words = PdfWords(doc);
    QStringList outside;
    for (int p = 0; p < doc.pages.size(); ++p) {
        for (const report::Item &item : doc.pages[p].items) {
            const auto *text = std::get_if<report::Text>(&item);
            if (!text || (!only.isEmpty() && !only.contains(text->text)))
                continue;
            const QRectF box = text->rect.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
            auto inside = [&](const QString &piece) {
                return std::any_of(words.begin(), words.end(),
                                   [&](const PdfWord &w) { return w.page == p && w.text == piece && box.contains(w.box); });
            };
            for (const QString &word : text->text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                // reached[i]: the word's first i characters are found, as pieces ending at its hyphens.
                QList<bool> reached(word.size() + 1, false);
                reached[0] = true;
                for (qsizetype from = 0; from < word.size(); ++from) {
                    if (!reached[from])
                        continue;
                    for (qsizetype to = from + 1; to <= word.size(); ++to) {
                        if ((to == word.size() || word.at(to - 1) == u'-') && !reached[to] && inside(word.mid(from, to - from)))
                            reached[to] = true;
                    }
                }
                if (!reached.last())
                    outside << QStringLiteral("%1: %2: %3").arg(p + 1).arg(text->text, word);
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
