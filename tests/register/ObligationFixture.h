#pragma once

#include "core/db/Db.h"
#include "tests/support/ScratchEstate.h"

#include <QSqlQuery>
#include <QStringList>

// Units and obligation periods written straight into a scratch condominium, and the
// periods read back as plain text.
namespace obligation_fixture {

inline qint64 AddUnit(const ScratchEstate &estate, const QString &name, bool deleted = false)
{
    return db::Exec(estate.db(), "INSERT INTO albetetek (albetet_nev, albetet_torolve) VALUES (?, ?)",
                    {name, deleted ? QVariant(QDateTime(QDate(2025, 3, 1), QTime(9, 0))) : QVariant()})
        .lastInsertId()
        .toLongLong();
}

// A period with its item rows: {item id, amount text} pairs; `to` null for an open period.
inline qint64 AddPeriod(const ScratchEstate &estate, qint64 unit, const QDate &from, const QDate &to,
                        std::initializer_list<std::pair<int, const char *>> amounts = {})
{
    const qint64 id = db::Exec(estate.db(), "INSERT INTO tulajkktg (tulajkktg_albetet_id, dattol, datig) VALUES (?, ?, ?)",
                               {unit, from, to.isNull() ? QVariant(QMetaType::fromType<QDate>()) : QVariant(to)})
                          .lastInsertId()
                          .toLongLong();
    for (const auto &[item, amount] : amounts)
        estate.exec("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES (?, ?, ?)",
                    {id, item, QString::fromLatin1(amount)});
    return id;
}

// "from-to item:amount ..." per period of the unit in start order; "open" for no end.
inline QStringList Periods(const ScratchEstate &estate, qint64 unit)
{
    QSqlQuery periods = db::Exec(estate.db(), "SELECT id, dattol, datig FROM tulajkktg WHERE tulajkktg_albetet_id = ? ORDER BY dattol, id",
                                 {unit});
    QStringList lines;
    while (periods.next()) {
        QString line = periods.value(1).toDate().toString("yyyy-MM-dd") + "-"
            + (periods.value(2).isNull() ? QString("open") : periods.value(2).toDate().toString("yyyy-MM-dd"));
        QSqlQuery items = db::Exec(estate.db(),
                                   "SELECT tulajkktg_tetel_tetel_id, osszeg FROM tulajkktg_tetel WHERE tulajkktg_id = ? "
                                   "ORDER BY tulajkktg_tetel_tetel_id, id",
                                   {periods.value(0)});
        while (items.next())
            line += " " + items.value(0).toString() + ":" + Decimal::fromSql(items.value(1)).toString();
        lines << line;
    }
    return lines;
}

// Every row of both obligation tables, for comparing the whole state before and after.
inline QStringList AllObligationRows(const ScratchEstate &estate)
{
    QStringList rows;
    QSqlQuery periods = db::Exec(estate.db(), "SELECT id, tulajkktg_albetet_id, dattol, datig FROM tulajkktg ORDER BY id");
    while (periods.next())
        rows << QString("P %1 %2 %3 %4").arg(periods.value(0).toString(), periods.value(1).toString(),
                                             periods.value(2).toString(), periods.value(3).toString());
    QSqlQuery items = db::Exec(estate.db(), "SELECT id, tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg FROM tulajkktg_tetel ORDER BY id");
    while (items.next())
        rows << QString("I %1 %2 %3 %4").arg(items.value(0).toString(), items.value(1).toString(), items.value(2).toString(),
                                             items.value(3).toString());
    return rows;
}

// Makes every item row of this amount fail, so a write breaks off half-way.
inline void FailItemRowsOf(const ScratchEstate &estate, const char *amount)
{
    estate.exec(QString("CREATE TRIGGER fail_item BEFORE INSERT ON tulajkktg_tetel FOR EACH ROW "
                        "BEGIN IF NEW.osszeg = %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'broken'; END IF; END")
                    .arg(QString::fromLatin1(amount)));
}

} // namespace obligation_fixture
