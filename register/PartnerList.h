#pragma once

#include "core/lists/ListTable.h"

#include <QList>
#include <QString>
#include <QStringList>

class QSqlQueryModel;

// The partner list: the text of the shared query "qryPartner", its order, its search, and
// its print. The window only shows what these give.

// The list's columns in the grid: field, caption, width in pixels.
struct PartnerListColumn {
    const char *field;
    const char *caption;
    int width;
};
const QList<PartnerListColumn> &PartnerListColumns();
// Whether a field is one of the list's columns (only these are ever sorted on).
bool IsPartnerListField(const QString &field);

// The sort of the list: a click on a column title sorts on its field, ascending for a
// new column, reversing for the column clicked last.
struct PartnerListOrder {
    QString field = QStringLiteral("partner_nev");
    QString direction; // "", "asc" or "desc"
    int column = 0;    // the grid column clicked last

    void clickColumn(int column, const QString &field);
    QString orderByLine() const { return QStringLiteral("order by ") + field + ' ' + direction; }
};

// The lines of the list's query: every live partner with its mailing address, type name
// and, in "chr" and "jog", the texts and titles of its identification rules; the partners
// of the ticked types only (none ticked: all); the order's line last.
QStringList PartnerListSql(const QString &commonDb, const QList<int> &tickedTypes, const PartnerListOrder &order);
// The filter line for the ticked types ("" for none).
QString PartnerTypeFilterLine(const QList<int> &tickedTypes);
// The query with its last line, the order, replaced.
QString WithOrder(const QString &sql, const PartnerListOrder &order);

// The first row (from 0) whose field begins with text, letter case aside; -1 when none
// or when text is empty. Fetches the rows it needs.
int FindRowByPrefix(QSqlQueryModel &model, const QString &field, const QString &text);

// The row after moving `step` rows (negative: back) from current, kept within 0..count-1.
int SteppedRow(int current, int step, int count);

// The memo under the grid for a row's assigned texts and titles.
QString AssignmentMemo(const QString &texts, const QString &titles);

// "Listázás": the print's columns, and the list's rows copied from the query in its order.
QList<TsGridColProp> PartnerPrintColumns();
void FillPartnerPrint(ListTable &table, QSqlQueryModel &rows);
inline const QString kPartnerPrintTitle = QStringLiteral("Partnerek");
// The heading line naming the ticked types ("" when none is ticked).
QString PartnerPrintTypeLine(const QStringList &tickedTypeNames);
