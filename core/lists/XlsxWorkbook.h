#pragma once

#include <QString>

#include <xlsxwriter.h>

// A one-sheet workbook written aside as <file>.part. Finish() closes it and puts it in the
// file's place with one rename, so an older file of that name stays whole until the new one
// is complete; a workbook not finished leaves no part behind.
class PartWorkbook {
public:
    PartWorkbook(const QString &fileName, const QString &sheetName);
    ~PartWorkbook();
    PartWorkbook(const PartWorkbook &) = delete;
    PartWorkbook &operator=(const PartWorkbook &) = delete;

    // Whether the workbook and its sheet could be made; otherwise error() says why.
    bool isOpen() const { return m_sheet != nullptr; }
    QString error() const { return m_error; }
    lxw_workbook *workbook() const { return m_workbook; }
    lxw_worksheet *sheet() const { return m_sheet; }

    // Closes the workbook and renames it into place; false, with error(), when either fails.
    bool Finish();

private:
    QString m_fileName, m_partName, m_error;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
};
