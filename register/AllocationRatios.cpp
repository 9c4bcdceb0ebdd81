/*
 * Reads and writes allocation ratios in kktg_leoszt_arany and checks the dialog's data for them.
 * LoadRatios and LoadRatio share one column list and Read, so both fill a ratio the same way.
 * UpdateRatio reloads the stored row, so the rules for a fixed name, unit and total apply to
 * stored values rather than to what the dialog sent. The share ratio's unit also names its total,
 * which ShareTotal extracts for both CheckRatio and UpdateRatio.
 */
#include "register/AllocationRatios.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QSqlQuery>

namespace ratios {

namespace {

const QString kSelect = QStringLiteral(
    "SELECT kktg_leoszt_arany_id, kktg_leoszt_arany_nev, kktg_leoszt_arany_me, kktg_leoszt_arany_albetet, "
    "kktg_leoszt_arany_default, kktg_leoszt_arany_default_ossz, kktg_leoszt_arany_megjegyzes FROM kktg_leoszt_arany");

AllocationRatio Read(const db::RowReader &query)
{
    AllocationRatio r;
    r.id = query.integer("kktg_leoszt_arany_id");
    r.name = query.text("kktg_leoszt_arany_nev");
    r.unit = query.text("kktg_leoszt_arany_me");
    // The flag is stored as an integer; any nonzero value counts as per-unit.
    r.perUnit = query.int32("kktg_leoszt_arany_albetet") != 0;
    r.defaultValue = query.text("kktg_leoszt_arany_default");
    r.defaultTotal = query.text("kktg_leoszt_arany_default_ossz");
    r.note = query.text("kktg_leoszt_arany_megjegyzes");
    return r;
}

} // namespace

std::optional<QString> ShareTotal(const QString &unit)
{
    // "/ab", at 3 characters, fails here, as does anything not starting with "/".
    if (unit.size() <= 3 || !unit.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QString total = unit.mid(1);
    // Only one blank is removed, so "/  100" fails below on its second blank.
    if (total.startsWith(QLatin1Char(' ')))
        total.remove(0, 1);
    bool digit = false;
    // Example: "/ 1,000" gives "1,000", while "/ ,," fails for want of a digit.
    for (const QChar c : total) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (c != QLatin1Char(','))
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    return total;
}

QString TotalForUnit(qint64 id, const QString &unit, const QString &total)
{
    if (id != kShare)
        return total;
    return ShareTotal(unit).value_or(QString());
}

std::optional<RatioFault> CheckRatio(const AllocationRatio &ratio)
{
    // The first failure wins, so an empty name is reported even when the unit is also wrong.
    if (ratio.name.trimmed().isEmpty())
        return RatioFault{RatioFault::Name, kEmptyName};
    if (ratio.unit.trimmed().isEmpty())
        return RatioFault{RatioFault::Unit, kEmptyUnit};
    if (ratio.id == kShare && !ShareTotal(ratio.unit))
        return RatioFault{RatioFault::Unit, kBadShareUnit};
    return std::nullopt;
}

QList<AllocationRatio> LoadRatios(const QSqlDatabase &estate)
{
    db::RowReader query(db::Exec(estate, kSelect + QStringLiteral(" ORDER BY kktg_leoszt_arany_id")));
    QList<AllocationRatio> result;
    while (query.next())
        result << Read(query);
    return result;
}

std::optional<AllocationRatio> LoadRatio(const QSqlDatabase &estate, qint64 id)
{
    db::RowReader query(db::Exec(estate, kSelect + QStringLiteral(" WHERE kktg_leoszt_arany_id = ?"), {id}));
    if (!query.next())
        return std::nullopt;
    return Read(query);
}

qint64 InsertRatio(const QSqlDatabase &estate, const AllocationRatio &ratio)
{
    // The total column is always written empty here; the argument's defaultTotal is not stored.
    QSqlQuery insert = db::Exec(estate,
                                QStringLiteral("INSERT INTO kktg_leoszt_arany (kktg_leoszt_arany_nev, kktg_leoszt_arany_me, "
                                               "kktg_leoszt_arany_albetet, kktg_leoszt_arany_default, kktg_leoszt_arany_default_ossz, "
                                               "kktg_leoszt_arany_megjegyzes) VALUES (?, ?, ?, ?, '', ?)"),
                                {ratio.name, ratio.unit, ratio.perUnit ? 1 : 0, ratio.defaultValue, ratio.note});
    return insert.lastInsertId().toLongLong();
}

void UpdateRatio(const QSqlDatabase &estate, const AllocationRatio &ratio)
{
    const std::optional<AllocationRatio> stored = LoadRatio(estate, ratio.id);
    // An id without a stored row updates nothing.
    if (!stored)
        return;
    const QString name = NameEditable(ratio.id) ? ratio.name : stored->name;
    const QString unit = UnitEditable(ratio.id) ? ratio.unit : stored->unit;
    // For the share the total follows the unit just chosen, and is empty when the unit names none.
    // Other ratios keep the stored total, whatever the dialog's defaultTotal holds.
    const QString total = TotalForUnit(ratio.id, unit, stored->defaultTotal);
    db::Exec(estate,
             QStringLiteral("UPDATE kktg_leoszt_arany SET kktg_leoszt_arany_nev = ?, kktg_leoszt_arany_me = ?, "
                            "kktg_leoszt_arany_albetet = ?, kktg_leoszt_arany_default = ?, kktg_leoszt_arany_default_ossz = ?, "
                            "kktg_leoszt_arany_megjegyzes = ? WHERE kktg_leoszt_arany_id = ?"),
             {name, unit, ratio.perUnit ? 1 : 0, ratio.defaultValue, total, ratio.note, ratio.id});
}

void SaveRatioNote(const QSqlDatabase &estate, qint64 id, const QString &note)
{
    db::Exec(estate, QStringLiteral("UPDATE kktg_leoszt_arany SET kktg_leoszt_arany_megjegyzes = ? WHERE kktg_leoszt_arany_id = ?"),
             {note, id});
}

bool DeleteRatio(const QSqlDatabase &estate, qint64 id)
{
    // IsBuiltIn is id <= 3, so an unsaved ratio with id -1 is refused too.
    if (IsBuiltIn(id))
        return false;
    return db::RunTransaction(estate, [&] {
        // The units' values go first, then the ratio. The lambda returns true, and DeleteRatio
        // returns what db::RunTransaction reports.
        db::Exec(estate, QStringLiteral("DELETE FROM albetet_leoszt_arany WHERE albetet_leoszt_arany_leoszt_arany_id = ?"), {id});
        db::Exec(estate, QStringLiteral("DELETE FROM kktg_leoszt_arany WHERE kktg_leoszt_arany_id = ?"), {id});
        return true;
    });
}

} // namespace ratios
