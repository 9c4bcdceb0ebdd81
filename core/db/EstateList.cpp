/*
 * Reads the estate list from the common database's hazak table and writes figures of one estate
 * back into its row. It also issues estate identifiers from the clock and decides which database
 * names must not be dropped. NewEstateId and lastEstateId together keep identifiers rising within
 * one run.
 */
#include "core/db/EstateList.h"

#include "core/platform/Clock.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <cmath>

namespace {

const QDate kEstateIdEpoch(2015, 6, 1);

// The last identifier issued in this run.
qint64 lastEstateId = 0;

// A whole number read from the server (an integer or a decimal text); empty reads as 0.
qint64 WholeOrZero(const QVariant &value)
{
    // An invalid or NULL value, such as a SUM over no rows, reads as 0.
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const qint64 whole = value.toString().toLongLong(&ok);
    // A decimal text fails toLongLong and is floored instead: "12.7" gives 12, "-3.5" gives -4.
    return ok ? whole : static_cast<qint64>(std::floor(value.toString().toDouble()));
}

} // namespace

QList<EstateListEntry> ListEstates(const QSqlDatabase &common)
{
    db::RowReader rows(db::Exec(common, QStringLiteral("SELECT haz_nev, haz_section_nev FROM hazak ORDER BY haz_nev")));
    QList<EstateListEntry> estates;
    while (rows.next())
        estates.append({rows.text("haz_nev"), rows.text("haz_section_nev")});
    return estates;
}

QStringList ListDatabaseNames(const QSqlDatabase &common, const QString &commonDbName)
{
    QStringList names;
    db::RowReader rows(db::Exec(common, QStringLiteral("SELECT haz_section_nev FROM hazak ORDER BY haz_nev")));
    while (rows.next())
        names << rows.text("haz_section_nev");
    // The common database's name is appended after the estates' databases.
    names << commonDbName;
    return names;
}

// Rounds the milliseconds since the epoch's local midnight to hundredths of a second, half away
// from zero, then adds the millisecond field. For 2015-06-02 00:00:01.234: ms = 86401234,
// hundredths = 8640123, id = 8640357.
qint64 EstateIdAt(const QDateTime &now)
{
    // The calendar distance in wall-clock time, as the local date and time read.
    const qint64 ms = kEstateIdEpoch.daysTo(now.date()) * 86400000LL + now.time().msecsSinceStartOfDay();
    const qint64 hundredths = ms >= 0 ? (ms + 5) / 10 : -((-ms + 5) / 10);
    return hundredths + now.time().msec();
}

qint64 NewEstateId(bool demoMode)
{
    // Up to 201 readings 50 ms apart; the last reading is taken even when it does not exceed the
    // previous identifier.
    constexpr int kTries = 201;
    qint64 id = 0;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        id = EstateIdAt(Now());
        // Demo mode keeps identifiers below 100000, so a wrapped value waits for a later reading.
        if (demoMode)
            id %= 100000;
        if (id > lastEstateId || attempt == kTries)
            break;
        Pause(50);
    }
    lastEstateId = id;
    return id;
}

void UpdateCommonHazakWithCurrentEstate(const QSqlDatabase &estate, const QSqlDatabase &common, qint64 estateId)
{
    const qint64 units = WholeOrZero(db::Scalar(estate, QStringLiteral("SELECT count(*) from albetetek WHERE albetet_torolve is NULL")));
    // Ratio 3 is the floor area.
    QVariant area = db::Scalar(estate, QStringLiteral("SELECT FLOOR(SUM(albetet_leoszt_arany_szam)) FROM albetet_leoszt_arany "
                                                      "INNER JOIN albetetek on (albetet_leoszt_arany_albetet_id=albetetek.albetet_id) "
                                                      "WHERE albetet_leoszt_arany_leoszt_arany_id=3 and albetetek.albetet_torolve is NULL"));
    // When no unit has ratio 3, the NULL sum is stored as a NULL of integer type rather than 0.
    const QVariant areaValue = area.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(WholeOrZero(area));
    db::Exec(common,
             QStringLiteral("UPDATE hazak SET haz_ossz_albetet = ?, haz_ossz_m2 = ? WHERE haz_id = ?"),
             {units, areaValue, estateId});
}

void UpdateCommonHazakWithBalanceOfCurrentEstate(const QSqlDatabase &estate, const QSqlDatabase &common, qint64 estateId)
{
    // A balance is the floored signed sum of the account's voucher items plus its floored opening
    // amount.
    auto balance = [&estate](int account) {
        // Cancelled vouchers are left out.
        const qint64 movements = WholeOrZero(db::Scalar(
            estate,
            QStringLiteral("SELECT FLOOR(SUM(pforgtet_osszeg*pforgtet_szorzo)) FROM pforgtet "
                           "left join pforgfej on pforgtet_pforgfej_id=pforgfej_id "
                           "where pforgfej_storno is null and pforgfej_penzeszkoz_id = ?"),
            {account}));
        const qint64 opening = WholeOrZero(
            db::Scalar(estate, QStringLiteral("SELECT FLOOR(penzeszkoz_nyito) FROM penzeszkozok WHERE penzeszkoz_id = ?"), {account}));
        return movements + opening;
    };
    // Account 1 goes to haz_uz_egyenleg and account 2 to haz_pt_egyenleg.
    const qint64 bank = balance(1);
    const qint64 cash = balance(2);
    db::Exec(common,
             QStringLiteral("UPDATE hazak SET haz_uz_egyenleg = ?, haz_pt_egyenleg = ? WHERE haz_id = ?"),
             {bank, cash, estateId});
}

QStringList ServerOwnDatabases()
{
    return {QStringLiteral("mysql"), QStringLiteral("information_schema"), QStringLiteral("performance_schema"),
            QStringLiteral("sys")};
}

QString ReservedDatabaseRefusal(const QString &name, const QString &configDbName, const QString &commonDbName)
{
    // Comparison ignores case; an empty result means the name is not reserved.
    for (const QString &reserved : ServerOwnDatabases() + QStringList{configDbName, commonDbName})
        if (name.compare(reserved, Qt::CaseInsensitive) == 0)
            return QStringLiteral("A(z) %1 adatbázis nem egy ház adatbázisa, nem törölhető!").arg(name);
    return {};
}

QString UndroppableDatabase(const QSqlDatabase &common, const QString &configDbName, const QString &commonDbName,
                            std::optional<qint64> only)
{
    QList<std::pair<qint64, QString>> listed;
    QMap<QString, int> listings; // database name (lower case) -> rows naming it
    // The first pass counts, over every row, how many estates name each database
    // (case-insensitively); the second checks each row in order and returns the first refusal.
    db::RowReader rows(db::Exec(common, QStringLiteral("SELECT haz_id, haz_section_nev FROM hazak ORDER BY haz_nev, haz_id")));
    while (rows.next()) {
        const QString name = rows.text("haz_section_nev");
        listed.append({rows.integer("haz_id"), name});
        ++listings[name.toLower()];
    }
    for (const auto &[id, name] : listed) {
        // With `only` set, just that estate is checked, but the counts still cover all rows. Names
        // that fail IsSafeName are skipped without refusal.
        if ((only && id != *only) || !db::IsSafeName(name))
            continue;
        if (const QString refused = ReservedDatabaseRefusal(name, configDbName, commonDbName); !refused.isEmpty())
            return refused;
        // Two rows naming "Haz1" and "haz1" give a count of 2 and so refuse.
        if (listings.value(name.toLower()) > 1)
            return QStringLiteral("A(z) %1 adatbázis több házhoz is tartozik, nem törölhető!").arg(name);
    }
    return {};
}
