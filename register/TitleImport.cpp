/*
 * Replaces the current condominium's title table with a copy of another condominium's, read over a
 * temporary named connection. ImportTitleTree checks the chosen name against the common list and
 * the current database, repeats CheckTitleImport, opens a SourceConnection and runs CopyTitleRows;
 * the connection is dropped at the end of its block, before afterCopy runs. CopyTitleRows takes
 * the column names as the source reports them, so the target table needs those same columns.
 */
#include "register/TitleImport.h"

#include "core/db/Db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUuid>

namespace {

const char *const kHasItemsText = "A jogcímekre már lett tétel rögzítve, így nem törölhetőek!";

// Any row in pforgtet counts, cancelled or not.
bool HasMoneyItems(const QSqlDatabase &estate)
{
    return db::Scalar(estate, QStringLiteral("SELECT COUNT(*) FROM pforgtet")).toLongLong() > 0;
}

// The connection to the other condominium, dropped when the copy ends.
class SourceConnection {
public:
    explicit SourceConnection(const db::ConnectionSettings &settings)
        : m_name(QStringLiteral("dbHazImport_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        try {
            m_database = db::Connect(m_name, settings);
        } catch (...) {
            // A throwing constructor never reaches the destructor, so the registration is dropped
            // here before the error is passed on.
            db::Drop(m_name);
            throw;
        }
    }
    ~SourceConnection()
    {
        // The handle is released before db::Drop so this object no longer uses the connection when
        // its name is dropped.
        m_database = QSqlDatabase();
        db::Drop(m_name);
    }
    const QSqlDatabase &database() const { return m_database; }

private:
    QString m_name;
    QSqlDatabase m_database;
};

} // namespace

Verdict CheckTitleImport(const QSqlDatabase &estate)
{
    if (HasMoneyItems(estate))
        return Verdict::Refuse({ErrorNotice(QString::fromUtf8(kHasItemsText))});
    return Verdict::Pass();
}

void CopyTitleRows(const QSqlDatabase &source, const QSqlDatabase &target)
{
    // The source is read completely before the current titles are touched.
    QSqlQuery rows = db::Exec(source, QStringLiteral("SELECT * FROM jogcim ORDER BY jogcim_id"));
    // Column names come from the source's result and are quoted, and one placeholder is made per
    // column.
    const QSqlRecord columns = rows.record();
    QStringList names, marks;
    for (int c = 0; c < columns.count(); ++c) {
        names << db::QuoteName(columns.fieldName(c));
        marks << QStringLiteral("?");
    }
    QList<QVariantList> values;
    // Every source row is buffered in memory before the target is touched.
    while (rows.next()) {
        QVariantList row;
        for (int c = 0; c < columns.count(); ++c)
            row << rows.value(c);
        values << row;
    }

    const QString insert =
        QStringLiteral("INSERT INTO jogcim (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // The delete and all inserts share one transaction, so a failed insert also undoes the delete.
    db::RunTransaction(target, [&] {
        db::Exec(target, QStringLiteral("DELETE FROM jogcim"));
        for (const QVariantList &row : values)
            db::Exec(target, insert, row);
    });
}

Verdict ImportTitleTree(const QSqlDatabase &common, const QSqlDatabase &estate, const db::ConnectionSettings &estateServer,
                      const QString &chosenDb, const std::function<void()> &afterCopy)
{
    // An empty name short-circuits before the query runs.
    const bool listed =
        !chosenDb.isEmpty()
        && db::Scalar(common, QStringLiteral("SELECT COUNT(*) FROM hazak WHERE haz_section_nev = ?"),
                      {chosenDb})
                   .toLongLong()
            > 0;
    // The comparison ignores case, so the current database under another spelling is still
    // refused.
    if (!listed || chosenDb.compare(estateServer.database, Qt::CaseInsensitive) == 0)
        return Verdict::Refuse({ErrorNotice(QStringLiteral("Kérem válasszon egy másik házat!"))});
    if (const Verdict allowed = CheckTitleImport(estate); !allowed)
        return allowed;

    // The copy keeps the server and credentials of the current connection; only the database name,
    // compression and a 30-second connect timeout change.
    db::ConnectionSettings settings = estateServer;
    settings.database = chosenDb;
    settings.compress = true;
    settings.connectTimeoutSeconds = 30;
    {
        // The inner block ends the source's lifetime, so the connection is gone before afterCopy
        // runs.
        SourceConnection source(settings);
        CopyTitleRows(source.database(), estate);
    }
    if (afterCopy)
        afterCopy();
    return {true, {InfoNotice(QStringLiteral("A jogcím importálás sikeresen megtörtént!"))}};
}
