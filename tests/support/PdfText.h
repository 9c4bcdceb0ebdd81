#pragma once

#include "core/report/ReportModel.h"
#include "core/ui/ReportPrinter.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The text of a document as pdftotext reads its printed PDF with the layout kept ("" when
// the PDF cannot be written). A "fi" ligature reads as the two letters.
inline QString PdfText(const report::Document &doc)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    if (!SaveReportPdf(doc, pdf))
        return {};
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).replace(QChar(0xFB01), QStringLiteral("fi"));
}
