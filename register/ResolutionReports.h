#pragma once

#include "core/lists/ListTable.h"
#include "core/report/ReportModel.h"
#include "register/Resolutions.h"

#include <QList>
#include <QString>

// The printed book of resolutions and the print of one resolution.

// Who the prints are about and who signs them: the condominium's name under the title,
// the common representative's name above "közös képviselő".
struct ResolutionPrintHeading {
    QString estateName;
    QString estateAgent;
};

// The book's rows as a list table: kozgy_dat, hat_cim, hat_szam, erv_kezd and hatarozat
// (the whole text), one row per resolution in the given order.
ListTable ResolutionBookTable(const QList<Resolution> &resolutions);

// "Közgyűlési határozatok": a boxed row per row of the table, each as tall as its longest
// text; the column titles repeat on every page; the signature closes the book.
report::Document BuildResolutionBook(const ListTable &book, const ResolutionPrintHeading &heading);

// "Közgyűlési határozat": one resolution as the dialog shows it, saved or not, in a boxed
// table of captions and values; each share is followed by the unit text.
report::Document BuildResolutionSheet(const ResolutionInput &shown, const QString &shareUnit,
                                      const ResolutionPrintHeading &heading);
