#pragma once

#include "core/report/ReportModel.h"

#include <QStringList>

// Every text of a report, page after page.
inline QStringList DocumentTexts(const report::Document &doc)
{
    QStringList all;
    for (const report::Page &page : doc.pages)
        all += page.texts();
    return all;
}
