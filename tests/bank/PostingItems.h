#pragma once

#include "bank/Statement.h"

#include <QDate>

// A statement item as the posting tests write it: title "J<title>", text "Utalás".
inline StatementItem PostingItem(qint64 title, const char *amount, int direction, qint64 partner = -1, qint64 unit = -1,
                                 QDate date = QDate(2026, 3, 10))
{
    StatementItem item;
    item.datum = date;
    item.jogcimid = title;
    item.jogcimnev = QStringLiteral("J%1").arg(title);
    item.partnerid = partner;
    item.albetetid = unit;
    item.osszeg = *Decimal::parse(QString::fromLatin1(amount));
    item.elojel = direction;
    item.szoveg = QStringLiteral("Utalás");
    item.megjegyzes = QStringLiteral("közl");
    item.bankszla = QStringLiteral("11773016-00000002");
    return item;
}
