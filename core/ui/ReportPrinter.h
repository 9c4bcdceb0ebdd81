#pragma once

#include "core/report/ReportModel.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// Gives the printer the document's sheet and orientation, drawing from the sheet's corner.
void SetUpPrinter(const report::Document &doc, QPrinter &printer);
// Draws every page of the document onto the printer; false when it cannot be painted on.
bool RenderReport(const report::Document &doc, QPrinter &printer);
// Writes the document as a PDF file that only its owner may read (written aside, then renamed
// over an older file of that name).
bool SaveReportPdf(const report::Document &doc, const QString &fileName);
// The print preview, from which the user prints; returns when it is closed. Where the user turns
// the page or sets up another one, in the preview or in the printer dialog of its print button,
// a report that can be laid out again (Document::layOutFor) is laid out for that page; any other
// report is printed on its own page, and the preview's buttons for turning and setting up the page
// are disabled for it.
void PreviewReport(const report::Document &doc, QWidget *parent);

// Asks the user which printer to print on and how, as Qt's print dialog does; false when it
// is cancelled. Tests answer it through SetPrinterDialog.
using PrinterDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
// Replaces the printer dialog; an empty function brings Qt's back.
void SetPrinterDialog(PrinterDialog dialog);
// The printer dialog, then, unless it is cancelled, the preview on the chosen printer, from
// which the user prints: the report laid out for the paper and orientation chosen there, or
// on its own page, as in PreviewReport. False when the dialog was cancelled.
bool PrintReportWithDialog(const report::Document &doc, QWidget *parent);
