/*
 * Builds a StatementItem for the posting tests from a title id, an amount text and a direction.
 * Text, remark and counter account are fixed values. The amount text has to be a valid decimal.
 * Partner and unit default to -1.
 */
#pragma once

#include "bank/Statement.h"

#include <QDate>

// A statement item as the posting tests write it: title "J<title>", text "Utalás".
inline StatementItem PostingItem(qint64 title, const char *amount, int direction, qint64 partner = -1, qint64 unit = -1,
                                 QDate date = QDate(2026, 3, 10))
{
    StatementItem item;
    item.date = date;
    item.titleId = title;
    item.titleName = QStringLiteral("J%1").arg(title);
    item.partnerId = partner;
    item.unitId = unit;
    item.amount = *Decimal::parse(QString::fromLatin1(amount));
    item.sign = direction;
    item.text = QStringLiteral("Utalás");
    item.remark = QStringLiteral("közl");
    item.counterAccount = QStringLiteral("11773016-00000002");
    return item;
}
