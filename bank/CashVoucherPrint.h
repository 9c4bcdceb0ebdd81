#pragma once

#include "bank/CashVouchers.h"
#include "core/text/Decimal.h"
#include "core/report/ReportModel.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The voucher search list and the printed cash voucher.

// One stored voucher of an account and kind, cancelled ones included (their balance is 0).
struct CashVoucherListRow {
    qint64 id = -1;
    QString number;
    QDate date;
    qint64 cashierId = -1;
    QString cashierName;
    Decimal balance; // the sum of the signed item values
};

// The list's columns, in the grid's order.
enum class CashVoucherListColumn { Number = 0, Date = 1, Cashier = 2, Balance = 3 };

// The sort of the search list: a click on the column sorts it ascending, a second click
// on the same column toggles the direction.
struct CashVoucherListSort {
    CashVoucherListColumn column = CashVoucherListColumn::Number;
    bool descending = false;

    void click(CashVoucherListColumn clicked);
    // The state each showing of the dialog starts from: the number column clicked once
    // more, so the highest number comes first.
    static CashVoucherListSort Opening();
};

QList<CashVoucherListRow> ListCashVouchers(const QSqlDatabase &estate, qint64 accountId, const QString &kind,
                                           const CashVoucherListSort &sort = CashVoucherListSort::Opening());

// The first row whose sorted column's text begins with the typed text (letter case
// counts), or -1; an empty text finds nothing.
QString CashVoucherListCell(const CashVoucherListRow &row, CashVoucherListColumn column);
int FindInCashVoucherList(const QList<CashVoucherListRow> &rows, CashVoucherListColumn column, const QString &typed);

struct CashVoucherPrintHeading {
    QString estateName;
    QString estateAddress;
    QString cashierText; // names the user who prints it
};

// The printed voucher: framed heading, a line per item, the sum and the boxes for
// signatures; titles and captions follow the kind and the storno. Texts wrap in boxes as
// tall as they need; a voucher longer than a page goes on over numbered pages, each after the first
// starting with the number, the title and the column captions. Measures texts, so it needs
// a running Qt GUI application.
report::Document BuildCashVoucherPrint(const StoredCashVoucher &voucher, const CashVoucherPrintHeading &heading);
