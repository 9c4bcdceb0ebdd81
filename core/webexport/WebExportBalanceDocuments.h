#pragma once

#include "core/text/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

#include "core/webexport/ExportTarget.h"

// The balance documents of the web export. Their rows come from the balance run of the
// condominium; these writers turn the rows into the documents and queue them like the
// others ("<id>" is the open condominium's identifier). Texts are escaped with JsonEscape,
// amounts written in their shortest exact form with a point, dates as "yyyy.mm.dd." (an
// empty date as "NULL").

// One common-cost item of a unit's current obligation period.
struct CommonCostItemRow {
    qint64 unitId = 0;
    QString name;   // "Nincs adat" is sent for an empty name
    Decimal amount; // monthly amount
    QDate from;     // start of the obligation period
};
// "exp_ce_<id>", array "kktg".
void ExportCommonCostItemsDocument(const ExportTarget &target, const QList<CommonCostItemRow> &rows);

// One row of a unit's balance history, the opening row included.
struct BalanceHistoryRow {
    qint64 unitId = 0;
    QDate date;
    QString partner;
    QString title;
    Decimal charge;   // negative
    Decimal payment;
    Decimal balance;  // running balance
    qint64 titleId = 0; // title of a payment; -1 monthly charge, -2 single charge, -3 interest, 0 opening
};
// "exp_cf_<id>", array "egyenleg"; "id" numbers the rows from 0 across all units.
void ExportBalanceHistoryDocument(const ExportTarget &target, const QList<BalanceHistoryRow> &rows);
// The same in two steps: the items of the rows (of the condominium `estateId`), which need
// nothing but the rows and may be written on another thread, then the document queued. The
// rows may come in parts, each numbered on from `firstNumber`, the rows before it.
JsonItems BalanceHistoryItems(qint64 estateId, const QList<BalanceHistoryRow> &rows, qint64 firstNumber = 0);
void QueueBalanceHistoryDocument(const ExportTarget &target, JsonItems items);

// One ownership period with a positive share and the owner's contact data.
struct OwnerRow {
    QString partnerId; // sent in single quotes, or NULL when empty
    qint64 unitId = 0;
    QString name;
    QString phone;     // the partner's code; quoted, or NULL when empty
    QString email;     // quoted, or NULL when empty
    Decimal share;
    Decimal payShare;
    QDate from;
    QDate to;
    bool hasMailingAddress = false; // irsz, varos and cim are sent only with one
    QString zip, city, street;
    QString defaultTitleId; // "jogcim", sent only when not empty
};
// "exp_ow_<id>", array "tulajok".
void ExportOwnersDocument(const ExportTarget &target, const QList<OwnerRow> &rows);

// One unit's row of a yearly block of the balance summary.
struct YearSummaryRow {
    qint64 unitId = 0;
    QDate to; // the block's last day
    QString unitName;
    QString owners;
    Decimal opening, charges, credits, closing;
};
// "exp_sum2_<id>", array "sum2"; "id" numbers the rows from 0 across all blocks.
void ExportYearSummaryDocument(const ExportTarget &target, const QList<YearSummaryRow> &rows);
// The same in two steps: the item of each row (of the condominium whose identifier is
// `estateId`, numbered `number`), written in any order, then the document of the items in
// their order queued.
JsonItem YearSummaryItem(const QString &estateId, qint64 number, const YearSummaryRow &row);
void QueueYearSummaryDocument(const ExportTarget &target, JsonItems items);
