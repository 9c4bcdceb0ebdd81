#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <limits>

// The money-movement items (pforgtet) of the open condominium read once for the documents
// of one export: the journal, the money accounts' openings and the balance documents each
// take what they need of them instead of reading the table again.
inline constexpr qint64 kNoId = std::numeric_limits<qint64>::min(); // a NULL identifier

struct MoneyItem {
    qint64 id = 0;
    qint64 head = kNoId;    // pforgtet_pforgfej_id
    qint64 title = kNoId;   // pforgtet_jogcim_id
    qint64 unit = kNoId;    // pforgtet_albetet_id
    qint64 partner = kNoId; // pforgtet_partner_id
    QDate date;             // null: no date
    qint64 filler = 0;      // pforgtet_osszeg in fillér
    int multiplier = 0;     // pforgtet_szorzo
    QString bankAccount;    // pforgtet_bankszla
    QString remark;         // pforgtet_megjegyzes
    bool cancelled = false; // pforgtet_storno is set
};

// Every item of the table, in the table's own order.
QList<MoneyItem> ReadMoneyItems(const QSqlDatabase &estate);
// The items that are not cancelled, dated from..to.
QList<MoneyItem> ReadMoneyItems(const QSqlDatabase &estate, const QDate &from, const QDate &to);
