#pragma once

#include "core/report/ReportModel.h"

#include <QString>

class QPrinter;
class QWidget;

// Gives the printer the document's sheet and orientation, drawing from the sheet's corner.
void SetUpPrinter(const report::Document &doc, QPrinter &printer);
// Draws every page of the document onto the printer; false when it cannot be painted on.
bool RenderReport(const report::Document &doc, QPrinter &printer);
// Writes the document as a PDF file that only its owner may read (written aside, then renamed
// over an older file of that name).
bool SaveReportPdf(const report::Document &doc, const QString &fileName);
// The print preview, from which the user prints; returns when it is closed.
void PreviewReport(const report::Document &doc, QWidget *parent);
