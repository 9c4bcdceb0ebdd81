/*
 * Looks in the server's catalogue for objects in the given databases that a dump of tables and
 * rows cannot carry, and turns what it finds into a refusal message. Each entry of kKinds pairs
 * one catalogue query with a function that puts a found object into words. UnsavableObjectsRefusal
 * runs every query over the same list of databases, names the first kNamedAtMost hits in query
 * order and counts the rest. An empty result means nothing stands in the way of the dump.
 */
#include "core/dump/UnsavableObjects.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QVariantList>

namespace {

// At most so many objects are named; the rest are counted.
constexpr int kNamedAtMost = 15;

// One kind of object: the catalogue query that finds them in the databases "IN (%1)" (its columns
// db, tbl, name and type; tbl and type may be ''), and how the refusal names one of them.
struct Kind {
    // Holds %1 where the placeholders of the IN list go; its rows must have the columns db, tbl,
    // name and type.
    const char *sql;
    // A plain function pointer, which the entries' captureless lambdas convert to.
    QString (*words)(const QString &db, const QString &table, const QString &name, const QString &type);
};

// Seven kinds, queried in this order: triggers, tables that are not base tables, routines, events,
// check constraints, always-generated columns and partitioned tables.
const Kind kKinds[] = {
    {"SELECT TRIGGER_SCHEMA AS db, EVENT_OBJECT_TABLE AS tbl, TRIGGER_NAME AS name, '' AS type "
     "FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA IN (%1) ORDER BY db, tbl, name",
     [](const QString &db, const QString &table, const QString &name, const QString &) {
         return QStringLiteral("a(z) %1 adatbázis %2 táblájának %3 triggere (TRIGGER)").arg(db, table, name);
     }},
    {"SELECT TABLE_SCHEMA AS db, '' AS tbl, TABLE_NAME AS name, TABLE_TYPE AS type "
     "FROM information_schema.TABLES WHERE TABLE_SCHEMA IN (%1) AND TABLE_TYPE <> 'BASE TABLE' ORDER BY db, name",
     [](const QString &db, const QString &, const QString &name, const QString &type) {
         // Any TABLE_TYPE other than BASE TABLE lands here; a type without its own wording is
         // named by the type the server gives.
         if (type == QLatin1String("VIEW"))
             return QStringLiteral("a(z) %1 adatbázis %2 nézete (VIEW)").arg(db, name);
         if (type == QLatin1String("SEQUENCE"))
             return QStringLiteral("a(z) %1 adatbázis %2 sorozata (SEQUENCE)").arg(db, name);
         if (type == QLatin1String("SYSTEM VERSIONED"))
             return QStringLiteral("a(z) %1 adatbázis %2 táblájának verziókövetése (SYSTEM VERSIONING)").arg(db, name);
         return QStringLiteral("a(z) %1 adatbázis %2 objektuma (%3)").arg(db, name, type);
     }},
    {"SELECT ROUTINE_SCHEMA AS db, '' AS tbl, ROUTINE_NAME AS name, ROUTINE_TYPE AS type "
     "FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA IN (%1) ORDER BY db, name",
     [](const QString &db, const QString &, const QString &name, const QString &type) {
         // Routine types other than procedure and function are still named, with the server's own
         // type word.
         if (type == QLatin1String("PROCEDURE"))
             return QStringLiteral("a(z) %1 adatbázis %2 tárolt eljárása (PROCEDURE)").arg(db, name);
         if (type == QLatin1String("FUNCTION"))
             return QStringLiteral("a(z) %1 adatbázis %2 tárolt függvénye (FUNCTION)").arg(db, name);
         return QStringLiteral("a(z) %1 adatbázis %2 tárolt programja (%3)").arg(db, name, type);
     }},
    {"SELECT EVENT_SCHEMA AS db, '' AS tbl, EVENT_NAME AS name, '' AS type "
     "FROM information_schema.EVENTS WHERE EVENT_SCHEMA IN (%1) ORDER BY db, name",
     [](const QString &db, const QString &, const QString &name, const QString &) {
         return QStringLiteral("a(z) %1 adatbázis %2 ütemezett eseménye (EVENT)").arg(db, name);
     }},
    {"SELECT CONSTRAINT_SCHEMA AS db, TABLE_NAME AS tbl, CONSTRAINT_NAME AS name, '' AS type "
     "FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA IN (%1) ORDER BY db, tbl, name",
     [](const QString &db, const QString &table, const QString &name, const QString &) {
         return QStringLiteral("a(z) %1 adatbázis %2 táblájának %3 feltétele (CHECK)").arg(db, table, name);
     }},
    {"SELECT TABLE_SCHEMA AS db, TABLE_NAME AS tbl, COLUMN_NAME AS name, '' AS type "
     "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA IN (%1) AND IS_GENERATED = 'ALWAYS' ORDER BY db, tbl, name",
     [](const QString &db, const QString &table, const QString &name, const QString &) {
         return QStringLiteral("a(z) %1 adatbázis %2 táblájának %3 számított oszlopa (GENERATED)").arg(db, table, name);
     }},
    {"SELECT DISTINCT TABLE_SCHEMA AS db, TABLE_NAME AS tbl, '' AS name, '' AS type "
     "FROM information_schema.PARTITIONS WHERE TABLE_SCHEMA IN (%1) AND PARTITION_NAME IS NOT NULL ORDER BY db, tbl",
     [](const QString &db, const QString &table, const QString &, const QString &) {
         // DISTINCT in the query gives one row per partitioned table, because PARTITIONS holds one
         // row per partition; the name column stays empty.
         return QStringLiteral("a(z) %1 adatbázis %2 táblájának partíciói (PARTITION)").arg(db, table);
     }},
};

} // namespace

QString UnsavableObjectsRefusal(const QSqlDatabase &connection, const QStringList &databases)
{
    // An empty list returns "" before any query runs, so no query is built with an empty IN ().
    if (databases.isEmpty())
        return {};
    QStringList marks;
    QVariantList values;
    // Adds one "?" per database, with the values bound in the same order: for {a, b} every query
    // gets IN (?, ?) with the values a and b.
    for (const QString &name : databases) {
        marks << QStringLiteral("?");
        values << name;
    }
    QStringList named;
    int more = 0;
    for (const Kind &kind : kKinds) {
        // The same values serve every query, since each kind uses the list once.
        db::RowReader rows(db::Exec(connection, QString::fromLatin1(kind.sql).arg(marks.join(QStringLiteral(", "))), values));
        // The limit counts across all kinds together: with 20 objects found, the first 15 are
        // named and more ends at 5.
        while (rows.next()) {
            if (named.size() < kNamedAtMost)
                named << QStringLiteral("- ") + kind.words(rows.text("db"), rows.text("tbl"), rows.text("name"), rows.text("type"));
            else
                ++more;
        }
    }
    if (named.isEmpty())
        return {};
    // That count becomes one closing line, "- és még 5 további" in the example above.
    if (more > 0)
        named << QStringLiteral("- és még %1 további").arg(more);
    // Lines are joined with CR LF, as in the program's other messages.
    return QStringLiteral("A mentés nem készült el! A program mentései csak táblákat és azok sorait tartalmazzák, "
                          "ezért nem menthetők:\r\n")
        + named.join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\nMentés csak akkor készíthető, ha ezeket eltávolítja az adatbázisból az, aki létrehozta őket.");
}
