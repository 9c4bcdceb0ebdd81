#pragma once

#include "core/db/Db.h"
#include "register/Allocation.h"
#include "register/Units.h"

#include <QSqlQuery>
#include <QStringList>

#include <initializer_list>
#include <utility>

// A small condominium for the allocation: the seeded items 1 "Közös költség" and
// 2 "Felújítási alap", the seeded ratios (1 units, 2 share, 3 floor area, 4 heated air
// space, 5 floor area without water meter) and four units:
//   A: 1 unit, share 3, 10.5 m2        B: 1 unit, share 4997, 20.25 m2
//   C: no values at all                D: deleted; share 5000, 100 m2, 80 m3
// So the live totals are 2 units, share 5000, 30.75 m2; ratio 4 has values of the deleted
// unit only and ratio 5 none.
namespace allocation_fixture {

using Values = std::initializer_list<std::pair<qint64, const char *>>;

inline qint64 AddUnit(const QSqlDatabase &estate, const QString &name, Values values)
{
    QList<UnitRatioValue> ratios = units::LoadUnitRatios(estate, -1);
    for (UnitRatioValue &ratio : ratios) {
        ratio.value = Decimal();
        for (const auto &[id, text] : values)
            if (ratio.ratioId == id)
                ratio.value = *Decimal::parse(QString::fromLatin1(text));
    }
    UnitData unit;
    unit.name = name;
    unit.address = name + QStringLiteral(" utca 1.");
    return units::SaveUnit(estate, unit, ratios);
}

struct Units {
    qint64 a, b, c, d;
};

inline Units AddUnits(const QSqlDatabase &estate)
{
    Units u;
    u.a = AddUnit(estate, QStringLiteral("A"), {{1, "1"}, {2, "3"}, {3, "10.5"}});
    u.b = AddUnit(estate, QStringLiteral("B"), {{1, "1"}, {2, "4997"}, {3, "20.25"}});
    u.c = AddUnit(estate, QStringLiteral("C"), {});
    u.d = AddUnit(estate, QStringLiteral("D"), {{2, "5000"}, {3, "100"}, {4, "80"}});
    db::Exec(estate, QStringLiteral("UPDATE albetetek SET albetet_torolve = NOW() WHERE albetet_id = ?"), {u.d});
    return u;
}

struct Price {
    qint64 item;
    qint64 ratio;
    const char *price;
};

// The live items and offered ratios with these prices.
inline AllocationPrices Prices(const QSqlDatabase &estate, std::initializer_list<Price> prices)
{
    AllocationPrices result(LiveCostItems(estate), LoadRatioTotals(estate));
    for (const Price &p : prices)
        result.setPrice(result.itemIndex(p.item), result.ratioIndex(p.ratio), *Decimal::parse(QString::fromLatin1(p.price)));
    return result;
}

// Item 1: 100 Ft / m2 and 0.5 Ft per share; item 2: 333.33 Ft per unit and -0.5 Ft per share.
// Per unit, each product rounded half away from zero:
//   A: item 1 = 1050 + 2 (1.5) = 1052; item 2 = 333 (333.33) - 2 (-1.5) = 331
//   B: item 1 = 2025 + 2499 (2498.5) = 4524; item 2 = 333 - 2499 (-2498.5) = -2166
//   C: nothing
inline AllocationPrices WorkedPrices(const QSqlDatabase &estate)
{
    return Prices(estate, {{1, 3, "100"}, {1, 2, "0.5"}, {2, 1, "333.33"}, {2, 2, "-0.5"}});
}

// Every obligation period: "unit from..to item=amount ..." ("open" for no end), by unit and start.
inline QStringList Periods(const QSqlDatabase &estate)
{
    QSqlQuery rows = db::Exec(estate,
                              QStringLiteral("SELECT albetet_nev, dattol, datig, "
                                             "GROUP_CONCAT(CONCAT(tulajkktg_tetel_tetel_id, '=', CAST(osszeg AS DOUBLE)) "
                                             "ORDER BY tulajkktg_tetel_tetel_id SEPARATOR ' ') "
                                             "FROM tulajkktg JOIN albetetek ON albetet_id = tulajkktg_albetet_id "
                                             "LEFT JOIN tulajkktg_tetel ON tulajkktg_tetel.tulajkktg_id = tulajkktg.id "
                                             "GROUP BY tulajkktg.id ORDER BY albetet_nev, dattol"));
    QStringList periods;
    while (rows.next()) {
        QString line = rows.value(0).toString() + QLatin1Char(' ') + rows.value(1).toDate().toString(Qt::ISODate) + QStringLiteral("..")
            + (rows.value(2).isNull() ? QStringLiteral("open") : rows.value(2).toDate().toString(Qt::ISODate));
        if (!rows.value(3).isNull())
            line += QLatin1Char(' ') + rows.value(3).toString();
        periods << line;
    }
    return periods;
}

// Every stored allocation row: "run from..to item/ratio=price".
inline QStringList AllocationRows(const QSqlDatabase &estate)
{
    QSqlQuery rows = db::Exec(estate, QStringLiteral("SELECT kktg_leoszt_leoszt_num, kktg_leoszt_ervkezd, kktg_leoszt_ervvege, "
                                                     "kktg_leoszt_tetel_id, kktg_leoszt_leoszt_arany_id, kktg_leoszt_arany FROM kktg_leoszt "
                                                     "ORDER BY kktg_leoszt_leoszt_num, kktg_leoszt_tetel_id, kktg_leoszt_leoszt_arany_id"));
    QStringList lines;
    while (rows.next())
        lines << QStringLiteral("%1 %2..%3 %4/%5=%6")
                     .arg(rows.value(0).toString(), rows.value(1).toDate().toString(Qt::ISODate),
                          rows.value(2).isNull() ? QStringLiteral("open") : rows.value(2).toDate().toString(Qt::ISODate),
                          rows.value(3).toString(), rows.value(4).toString(), Decimal::fromSql(rows.value(5)).toString());
    return lines;
}

} // namespace allocation_fixture
