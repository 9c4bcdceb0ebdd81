#include "core/db/StorageConversion.h"

#include "core/db/DatabaseSetup.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/db/SqlScript.h"
#include "core/platform/WaitIndicator.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace storage {

namespace {

// The marks a conversion leaves in comments, from which a later call sees where it stands.
// A column waiting as text for its DECIMAL type, with the width the float declared when it
// had one: "omnar: decimal" or "omnar: decimal(12,2)".
const QString kWaitingMark = QStringLiteral("omnar: decimal");
// A float without a width, widened to a double (which holds every float exactly) until its
// values are written as the float's shortest text.
const QString kWidenedMark = QStringLiteral("omnar: float");
// In a table's comment: what is left of the older storage in the table stays as it is.
const QString kLeftMark = QStringLiteral("omnar: left as it is");
// Wide enough for any text the server gives a FLOAT or DOUBLE.
const QString kWaitingType = QStringLiteral("varchar(350)");

// How long a table's rebuild waits for another session that uses the table (a dump taken
// with table locks, a long report) before the book opens as it is.
constexpr int kLockWaitSeconds = 5;

constexpr int kMaxPrecision = 65; // the server's widest DECIMAL
constexpr int kMaxScale = 38;
constexpr int kMaxTableComment = 2048;

// The engines without transactions that the older program kept its tables in. A table of an
// office's own in another engine (a MERGE over others, an ARCHIVE) is not ours to rebuild.
const QSet<QString> kOlderEngines = {QStringLiteral("myisam"), QStringLiteral("aria"), QStringLiteral("memory")};

// The server's refusals of a table's definition that InnoDB cannot take as it is (an
// AUTO_INCREMENT on the second column of a key, a row wider than a page, too many or too long
// keys, a key kind it lacks): they hold at every later try too.
const QSet<int> kDefinitionRefusals = {1069, 1070, 1071, 1075, 1118, 1163, 1164, 1214, 1464, 1478};

// The server's refusals of a statement the account has no right to (LOCK TABLES among them).
const QSet<int> kAccessRefusals = {1044, 1142, 1227};

struct Width {
    int whole = 0;    // digits before the point
    int fraction = 0; // digits after it
};

constexpr Width kUndeclaredWidth{13, 2}; // DECIMAL(15,2)

Width Wider(Width a, Width b)
{
    return {std::max(a.whole, b.whole), std::max(a.fraction, b.fraction)};
}

// A DECIMAL column of our schema: its width and the rest of its definition (NULL, DEFAULT).
struct SchemaColumn {
    Width width;
    QString rest;
    bool notNull = false;
    QString defaultNumber; // "" for none
};

struct Schema {
    QSet<QString> tables;                 // lower case
    QHash<QString, SchemaColumn> columns; // "table.column" in lower case

    bool knows(const QString &table) const { return tables.contains(table.toLower()); }
    const SchemaColumn *column(const QString &table, const QString &column) const
    {
        const auto found = columns.constFind(table.toLower() + QLatin1Char('.') + column.toLower());
        return found == columns.constEnd() ? nullptr : &*found;
    }
};

Schema ParseSchema(const QString &resource)
{
    static const QRegularExpression createTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?`?(\\w+)`?"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression decimalColumn(
        QStringLiteral("^\\s*`?(\\w+)`?\\s+decimal\\((\\d+),(\\d+)\\)([^,]*),?\\s*$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression notNull(QStringLiteral("\\bNOT\\s+NULL\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression defaultNumber(QStringLiteral("\\bDEFAULT\\s+'?(-?\\d+(?:\\.\\d+)?)'?"),
                                                  QRegularExpression::CaseInsensitiveOption);
    Schema schema;
    for (const QString &statement : sqlscript::SplitStatements(dbsetup::LoadScript(resource))) {
        const QRegularExpressionMatch table = createTable.match(statement);
        if (!table.hasMatch())
            continue;
        schema.tables.insert(table.captured(1).toLower());
        for (const QString &line : statement.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch column = decimalColumn.match(line);
            if (!column.hasMatch())
                continue;
            const int precision = column.captured(2).toInt();
            const int scale = column.captured(3).toInt();
            SchemaColumn known;
            known.width = {precision - scale, scale};
            known.rest = column.captured(4).trimmed();
            known.notNull = notNull.match(known.rest).hasMatch();
            known.defaultNumber = defaultNumber.match(known.rest).captured(1);
            schema.columns.insert(table.captured(1).toLower() + QLatin1Char('.') + column.captured(1).toLower(), known);
        }
    }
    return schema;
}

const Schema &SchemaOf(BookKind kind)
{
    static const Schema config = ParseSchema(QStringLiteral(":/sql/config.sql"));
    static const Schema common = ParseSchema(QStringLiteral(":/sql/common.sql"));
    static const Schema estate = ParseSchema(QStringLiteral(":/sql/estate.sql"));
    switch (kind) {
    case BookKind::Config:
        return config;
    case BookKind::Common:
        return common;
    case BookKind::Estate:
        break;
    }
    return estate;
}

// Where a column stands on its way to DECIMAL.
enum class Stage {
    Float,   // FLOAT, with or without a width
    Double,  // DOUBLE, with or without a width
    Widened, // a FLOAT without a width, now a DOUBLE with the mark
    Waiting, // text with the mark: only the DECIMAL type is left to give
};

struct FloatColumn {
    QString name;
    Stage stage = Stage::Float;
    std::optional<Width> declared;  // FLOAT(M,D) / DOUBLE(M,D), or the width kept in the mark
    bool nullable = true;
    QString defaultNumber;          // the default as a plain number, or "" for none
};

struct Table {
    QString name;
    bool innodb = true;
    QList<FloatColumn> columns;
};

std::optional<Width> WidthIn(const QString &type)
{
    static const QRegularExpression width(QStringLiteral("\\((\\d+),(\\d+)\\)"));
    const QRegularExpressionMatch m = width.match(type);
    if (!m.hasMatch())
        return std::nullopt;
    const int precision = m.captured(1).toInt();
    const int scale = m.captured(2).toInt();
    return Width{precision - scale, scale};
}

// A column default as the catalogue gives it ("0.00", "'0.00'", "NULL", ...): the number, or "".
QString DefaultNumber(const QVariant &value)
{
    static const QRegularExpression number(QStringLiteral("^'?(-?\\d+(?:\\.\\d+)?(?:[eE][-+]?\\d+)?)'?$"));
    if (value.isNull())
        return {};
    const QRegularExpressionMatch m = number.match(value.toString().trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

// The one look at the catalogue: tables in another engine, float columns, columns left
// waiting by a conversion cut short, and the tables marked to stay as they are. Each half
// reads this database's part of the catalogue only (a join would read every database's
// columns). What the program cannot name (a name outside letters, digits and "_"), views,
// tables whose engine the server cannot name (broken ones) and an office's own tables in an
// engine other than the older program's stay as they are, and so do computed columns.
QList<Table> TablesToConvert(const QSqlDatabase &database, const Schema &schema)
{
    db::RowReader row(db::Exec(
        database,
        QStringLiteral("SELECT TABLE_NAME AS table_name, ENGINE AS engine, TABLE_TYPE AS table_type, TABLE_COMMENT AS comment, "
                       "NULL AS column_name, NULL AS data_type, NULL AS column_type, NULL AS nullable, NULL AS default_value, "
                       "0 AS position "
                       "FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                       "AND (ENGINE IS NULL OR ENGINE <> 'InnoDB' OR TABLE_TYPE <> 'BASE TABLE' OR TABLE_COMMENT LIKE ?) "
                       "UNION ALL "
                       "SELECT TABLE_NAME, NULL, NULL, COLUMN_COMMENT, COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, IS_NULLABLE, "
                       "COLUMN_DEFAULT, ORDINAL_POSITION "
                       "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND IS_GENERATED = 'NEVER' "
                       "AND (DATA_TYPE IN ('float', 'double') OR COLUMN_COMMENT LIKE ?) "
                       "ORDER BY table_name, position"),
        {QStringLiteral("%") + kLeftMark + QStringLiteral("%"), kWaitingMark + QStringLiteral("%")}));
    QMap<QString, Table> tables;
    QSet<QString> left;
    while (row.next()) {
        const QString name = row.text("table_name");
        if (row.isNull("column_name")) { // a table's own row comes before its columns
            const QString engine = row.text("engine").toLower();
            if (!db::IsSafeName(name) || row.isNull("engine") || row.text("table_type") != QLatin1String("BASE TABLE")
                || row.text("comment").contains(kLeftMark) || (!kOlderEngines.contains(engine) && !schema.knows(name)))
                left.insert(name);
            else if (engine != QLatin1String("innodb"))
                tables.insert(name, {name, false, {}});
            continue;
        }
        const QString columnName = row.text("column_name");
        if (left.contains(name) || !db::IsSafeName(name) || !db::IsSafeName(columnName))
            continue;
        auto table = tables.find(name);
        if (table == tables.end())
            table = tables.insert(name, {name, true, {}}); // not named above: InnoDB already
        FloatColumn column;
        column.name = columnName;
        const QString type = row.text("data_type").toLower();
        const QString comment = row.text("comment");
        if (type == QLatin1String("float"))
            column.stage = Stage::Float;
        else if (type != QLatin1String("double"))
            column.stage = Stage::Waiting;
        else
            column.stage = comment == kWidenedMark ? Stage::Widened : Stage::Double;
        column.declared = WidthIn(column.stage == Stage::Waiting ? comment : row.text("column_type"));
        column.nullable = row.text("nullable") == QLatin1String("YES");
        column.defaultNumber = DefaultNumber(row.value("default_value"));
        table->columns.append(column);
    }
    return tables.values();
}

// The shortest text that reads back as the same single float as `value`, a double that holds
// a float exactly: the first of 1 to 9 significant digits that does (9 always do), written
// as "1.2345678e6". A float without a width keeps the value it holds this way: 1234567 stays
// 1234567, 0.1 stays 0.1, where the server would show six digits (1234570).
QString ShortestFloatText(const QString &value)
{
    const QString exponent = QStringLiteral("FLOOR(LOG10(ABS(%1)))").arg(value);
    QStringList candidates;
    for (int digits = 1; digits <= 9; ++digits) {
        const QString text = QStringLiteral("CONCAT(CAST(ROUND(%1 / POW(10, %2), %3) AS DOUBLE), 'e', %2)")
                                 .arg(value, exponent, QString::number(digits - 1));
        candidates << QStringLiteral("IF(CAST(%1 AS FLOAT) = CAST(%2 AS FLOAT), %1, NULL)").arg(text, value);
    }
    // Zero has no logarithm: no candidate, and its own text.
    return QStringLiteral("COALESCE(%1, CAST(%2 AS CHAR))").arg(candidates.join(QStringLiteral(", ")), value);
}

// The text a column's values are kept as, from whatever stage it stands at: the text the
// server shows for a float of a declared width (1048576.12 for a FLOAT(12,2), where the binary
// value would round to .13) and for a double, the shortest text for a float without a width.
QString KeptText(const FloatColumn &column)
{
    const QString name = db::QuoteName(column.name);
    switch (column.stage) {
    case Stage::Waiting:
        return name;
    case Stage::Widened:
        return ShortestFloatText(name);
    case Stage::Float:
        if (!column.declared)
            return ShortestFloatText(QStringLiteral("CAST(%1 AS DOUBLE)").arg(name));
        break;
    case Stage::Double:
        break;
    }
    return QStringLiteral("CAST(%1 AS CHAR)").arg(name);
}

// What the kept values of a table's columns need, in one pass over the table: for a column of
// our schema the whole digits of its values rounded to the schema's decimals, for another the
// digits before and after the point of its texts (which may be in exponent notation: "1e-39"
// needs 39 decimals, "3.4e38" 39 whole digits). The digits are counted on the texts, so that a
// value wider than any DECIMAL (1e300) is told as it is, where the server's own conversion
// would cut it to the widest DECIMAL's largest value.
QList<Width> WidthsOfValues(const QSqlDatabase &database, const Table &table, const Schema &schema)
{
    if (table.columns.isEmpty())
        return {};
    QStringList kept;
    QStringList parts;
    for (int i = 0; i < table.columns.size(); ++i) {
        const QString v = QStringLiteral("v%1").arg(i);
        kept << KeptText(table.columns[i]) + QStringLiteral(" AS ") + v;
        const QString mantissa = QStringLiteral("SUBSTRING_INDEX(TRIM(LEADING '-' FROM %1), 'e', 1)").arg(v);
        const QString exponent = QStringLiteral("IF(LOCATE('e', %1) > 0, CAST(SUBSTRING_INDEX(%1, 'e', -1) AS SIGNED), 0)").arg(v);
        const QString whole = QStringLiteral("GREATEST(0, LENGTH(SUBSTRING_INDEX(%1, '.', 1)) + %2)").arg(mantissa, exponent);
        if (const SchemaColumn *known = schema.column(table.name, table.columns[i].name)) {
            // Rounded to the schema's decimals a value may carry into one more whole digit
            // (9999999999999.999 to 10000000000000.00): the server rounds it where the widest
            // DECIMAL holds the result, and a value too wide for that keeps the digits of its text.
            const int fraction = known->width.fraction;
            parts << QStringLiteral("MAX(IF(%1 < %2, LENGTH(SUBSTRING_INDEX(TRIM(LEADING '-' FROM CAST(CAST(%3 AS DECIMAL(%4,%5)) AS CHAR)), "
                                    "'.', 1)), %1))")
                         .arg(whole)
                         .arg(kMaxPrecision - fraction)
                         .arg(v)
                         .arg(kMaxPrecision)
                         .arg(fraction)
                  << QString::number(fraction);
            continue;
        }
        // The decimals are those of the mantissa less its exponent, less the zeros that end its
        // digits: "10e-39", a float's shortest text whose rounding carried, needs 38.
        const QString digits = QStringLiteral("REPLACE(%1, '.', '')").arg(mantissa);
        parts << QStringLiteral("MAX(%1)").arg(whole)
              << QStringLiteral("MAX(GREATEST(0, IF(LOCATE('.', %1) > 0, LENGTH(%1) - LOCATE('.', %1), 0) - %2 "
                                "- (LENGTH(%3) - LENGTH(TRIM(TRAILING '0' FROM %3)))))")
                     .arg(mantissa, exponent, digits);
    }
    QSqlQuery totals = db::Exec(database, QStringLiteral("SELECT %1 FROM (SELECT %2 FROM %3) AS kept")
                                              .arg(parts.join(QStringLiteral(", ")), kept.join(QStringLiteral(", ")),
                                                   db::QuoteName(table.name)));
    totals.next();
    QList<Width> widths;
    for (int i = 0; i < table.columns.size(); ++i)
        widths << Width{totals.value(2 * i).toInt(), totals.value(2 * i + 1).toInt()};
    return widths;
}

// A refusal of our own, already in the user's words.
class Refusal : public db::DbError {
public:
    using db::DbError::DbError;
};

// The DECIMAL a column becomes: our schema's, its whole digits widened where a value needs
// them, or for a column our schema does not know the declared width (or an amount's) widened
// to what its values need. Nothing when no DECIMAL holds the values of a column our schema
// does not know (it then stays as it is); for one of ours that is a refusal.
std::optional<QString> DecimalDefinition(const QString &table, const FloatColumn &column, Width values, const Schema &schema)
{
    Width width = values;
    QString rest;
    const SchemaColumn *known = schema.column(table, column.name);
    if (known) {
        width = {std::max(values.whole, known->width.whole), known->width.fraction};
        rest = known->rest;
    } else {
        // A float without a width gets at least the width of an amount, so that it takes the
        // values it held and more (an empty one would otherwise get a single digit).
        width = Wider(width, column.declared ? *column.declared : kUndeclaredWidth);
        rest = column.nullable ? QString() : QStringLiteral("NOT NULL");
        if (!column.defaultNumber.isEmpty())
            rest += QStringLiteral(" DEFAULT ") + column.defaultNumber;
    }
    width.whole = std::max(width.whole, 1);
    if (width.fraction > kMaxScale || width.whole + width.fraction > kMaxPrecision) {
        if (!known)
            return std::nullopt;
        throw Refusal(QStringLiteral("A(z) %1.%2 oszlop egyik értéke nem fér el pontos számként (%3 egész és %4 tizedes jegy).")
                          .arg(table, column.name)
                          .arg(width.whole)
                          .arg(width.fraction));
    }
    return QStringLiteral("decimal(%1,%2) %3").arg(width.whole + width.fraction).arg(width.fraction).arg(rest).trimmed();
}

// The text column a float waits in, keeping its NULL and DEFAULT, with the mark.
QString ToWaitingText(const FloatColumn &column)
{
    QString mark = kWaitingMark;
    if (column.declared)
        mark += QStringLiteral("(%1,%2)").arg(column.declared->whole + column.declared->fraction).arg(column.declared->fraction);
    QString change = QStringLiteral("MODIFY %1 %2").arg(db::QuoteName(column.name), kWaitingType);
    if (!column.nullable)
        change += QStringLiteral(" NOT NULL");
    if (!column.defaultNumber.isEmpty())
        change += QStringLiteral(" DEFAULT ") + db::QuoteText(column.defaultNumber);
    return change + QStringLiteral(" COMMENT ") + db::QuoteText(mark);
}

// A float without a width as a double, which holds it exactly.
QString ToWidened(const FloatColumn &column)
{
    QString change = QStringLiteral("MODIFY %1 double").arg(db::QuoteName(column.name));
    if (!column.nullable)
        change += QStringLiteral(" NOT NULL");
    if (!column.defaultNumber.isEmpty())
        change += QStringLiteral(" DEFAULT ") + column.defaultNumber;
    return change + QStringLiteral(" COMMENT ") + db::QuoteText(kWidenedMark);
}

void Alter(const QSqlDatabase &connection, const QString &table, const QStringList &changes)
{
    if (!changes.isEmpty())
        db::Exec(connection, QStringLiteral("ALTER TABLE %1 %2").arg(db::QuoteName(table), changes.join(QStringLiteral(", "))));
}

// Adds the mark to the table's comment, keeping what the comment said. The mark only spares
// later openings a try that cannot succeed: a table it cannot be given is tried again.
void MarkLeft(const QSqlDatabase &connection, const QString &table)
{
    try {
        const QString comment = db::Scalar(connection,
                                           QStringLiteral("SELECT TABLE_COMMENT FROM information_schema.TABLES "
                                                          "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                                           {table})
                                    .toString();
        const QString marked = comment.isEmpty() ? kLeftMark : comment + QLatin1Char(' ') + kLeftMark;
        if (marked.size() <= kMaxTableComment)
            db::Exec(connection, QStringLiteral("ALTER TABLE %1 COMMENT = %2").arg(db::QuoteName(table), db::QuoteText(marked)));
    } catch (const db::DbError &) {
    }
}

// The table locked for this connection alone while it lives: a rebuild waits for another
// session that uses the table a few seconds at most, and once it holds the lock, no session
// sees the table between its rebuilds. An account without the right to lock tables converts
// without the lock: each statement then waits for other sessions the same few seconds at most,
// and the connection's own limits are given back afterwards.
class TableLock {
public:
    TableLock(QSqlDatabase connection, const QString &table)
        : m_connection(std::move(connection))
    {
        try {
            db::Exec(m_connection, QStringLiteral("LOCK TABLES %1 WRITE WAIT %2").arg(db::QuoteName(table)).arg(kLockWaitSeconds));
            return;
        } catch (const db::DbError &error) {
            if (!kAccessRefusals.contains(error.nativeCode()))
                throw;
        }
        m_savedLimits = db::Scalar(m_connection, QStringLiteral("SELECT CONCAT('SET SESSION lock_wait_timeout = ', "
                                                                "@@SESSION.lock_wait_timeout, ', innodb_lock_wait_timeout = ', "
                                                                "@@SESSION.innodb_lock_wait_timeout)"))
                            .toString();
        db::Exec(m_connection, QStringLiteral("SET SESSION lock_wait_timeout = %1, innodb_lock_wait_timeout = %1").arg(kLockWaitSeconds));
    }
    ~TableLock()
    {
        QSqlQuery(m_connection).exec(m_savedLimits.isEmpty() ? QStringLiteral("UNLOCK TABLES") : m_savedLimits);
    }
    TableLock(const TableLock &) = delete;
    TableLock &operator=(const TableLock &) = delete;

private:
    QSqlDatabase m_connection;
    QString m_savedLimits; // the statement that gives the limits back, when the table is not locked
};

// Whether a table came to this program's storage in full, or keeps something as it is.
enum class Outcome { Converted, Left };

// Whether a table stands between its rebuilds: a column of it is on its way (as text, or a float
// without a width widened to a double), and its last rebuild is still to come.
bool BetweenRebuilds(const QList<FloatColumn> &columns)
{
    return std::any_of(columns.cbegin(), columns.cend(),
                       [](const FloatColumn &column) { return column.stage == Stage::Waiting || column.stage == Stage::Widened; });
}

// A table's conversion ended by the server while the table stood between its rebuilds; the
// server's own error within.
class BrokenOff : public db::DbError {
public:
    explicit BrokenOff(const db::DbError &error)
        : db::DbError(error.message(), error.nativeCode())
    {
    }
};

// A table's way to this program's storage, each step atomic:
//  1. the engine, every float of a declared width and every double as the text the server
//     shows for it, every float without a width as a double;
//  2. those doubles get the float's shortest text as their value, and become text;
//  3. a NULL where our schema keeps none becomes the schema's default;
//  4. the texts become DECIMALs.
// A column our schema does not know whose values no DECIMAL holds stays as it is, and so does
// a table our schema does not have whose definition InnoDB refuses; the table's comment then
// says so. Whether a column of ours fits is known before the first step, so a refusal leaves
// the table as it was. `between` follows whether the table stands between its rebuilds.
Outcome ConvertTableSteps(const QSqlDatabase &connection, const Table &table, const Schema &schema, bool &between)
{
    const TableLock lock(connection, table.name);
    const QList<Width> widths = WidthsOfValues(connection, table, schema);
    QList<FloatColumn> columns;
    QStringList definitions;
    bool columnLeft = false;
    for (int i = 0; i < table.columns.size(); ++i) {
        if (const std::optional<QString> definition = DecimalDefinition(table.name, table.columns[i], widths[i], schema)) {
            columns << table.columns[i];
            definitions << *definition;
        } else {
            columnLeft = true;
        }
    }

    QStringList first;
    // The row format of the old engine (Aria's PAGE, MyISAM's FIXED) is none of InnoDB's.
    if (!table.innodb)
        first << QStringLiteral("ENGINE=InnoDB") << QStringLiteral("ROW_FORMAT=DEFAULT");
    for (FloatColumn &column : columns) {
        if (column.stage == Stage::Float && !column.declared) {
            first << ToWidened(column);
            column.stage = Stage::Widened;
        } else if (column.stage != Stage::Widened && column.stage != Stage::Waiting) {
            first << ToWaitingText(column);
            column.stage = Stage::Waiting;
        }
    }
    try {
        Alter(connection, table.name, first);
    } catch (const db::DbError &error) {
        if (between || schema.knows(table.name) || !kDefinitionRefusals.contains(error.nativeCode()))
            throw;
        MarkLeft(connection, table.name);
        return Outcome::Left;
    }
    between = !columns.isEmpty();

    QStringList shortest;
    QStringList toText;
    for (FloatColumn &column : columns) {
        if (column.stage != Stage::Widened)
            continue;
        const QString name = db::QuoteName(column.name);
        shortest << QStringLiteral("%1 = CAST(%2 AS DOUBLE)").arg(name, ShortestFloatText(name));
        toText << ToWaitingText(column);
        column.stage = Stage::Waiting;
    }
    if (!shortest.isEmpty()) {
        db::Exec(connection, QStringLiteral("UPDATE %1 SET %2").arg(db::QuoteName(table.name), shortest.join(QStringLiteral(", "))));
        Alter(connection, table.name, toText);
    }

    for (const FloatColumn &column : std::as_const(columns)) {
        const SchemaColumn *known = schema.column(table.name, column.name);
        if (known && known->notNull && column.nullable)
            db::Exec(connection,
                     QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NULL").arg(db::QuoteName(table.name), db::QuoteName(column.name)),
                     {known->defaultNumber.isEmpty() ? QStringLiteral("0") : known->defaultNumber});
    }

    QStringList last;
    for (int i = 0; i < columns.size(); ++i)
        last << QStringLiteral("MODIFY %1 %2").arg(db::QuoteName(columns[i].name), definitions[i]);
    Alter(connection, table.name, last);
    between = false;
    if (!columnLeft)
        return Outcome::Converted;
    MarkLeft(connection, table.name);
    return Outcome::Left;
}

// ConvertTableSteps, a failure of the server while the table stands between its rebuilds (from
// the first step to the last, or at any step of a table found between them) thrown as BrokenOff.
Outcome ConvertTable(const QSqlDatabase &connection, const Table &table, const Schema &schema)
{
    bool between = BetweenRebuilds(table.columns);
    try {
        return ConvertTableSteps(connection, table, schema, between);
    } catch (const Refusal &) {
        throw;
    } catch (const db::DbError &error) {
        if (between)
            throw BrokenOff(error);
        throw;
    }
}

QString RefusedTableMessage(const QString &table, const db::DbError &error)
{
    return QStringLiteral("A(z) \"%1\" tábla nem alakítható át, adatai változatlanul megmaradtak. A kiszolgáló válasza: %2")
        .arg(table, error.message());
}

// A table of ours left between its rebuilds by a refusal of the server.
QString BrokenOffMessage(const QString &table, const db::DbError &error)
{
    return QStringLiteral("A(z) \"%1\" tábla átalakítása félbemaradt, ezért az adatbázis nem nyitható meg. Adatai megmaradtak, "
                          "az átalakítást a következő megnyitás folytatja. A kiszolgáló válasza: %2")
        .arg(table, error.message());
}

// A table of ours left between its rebuilds because another session uses it.
QString InUseMessage(const QString &table)
{
    return QStringLiteral("A(z) \"%1\" táblát egy másik felhasználó is használja, ezért átalakítása félbemaradt, és az adatbázis "
                          "most nem nyitható meg. Adatai megmaradtak; ha a másik felhasználó befejezte a munkáját, a következő "
                          "megnyitás befejezi az átalakítást.")
        .arg(table);
}

QString ConnectionLostMessage(const QString &table, const db::DbError &error)
{
    return db::ConnectionLostMessage()
        + QStringLiteral(" A(z) \"%1\" tábla átalakítása félbemaradt; adatai megmaradtak, az átalakítást a következő megnyitás "
                         "folytatja. A kiszolgáló válasza: %2")
              .arg(table, error.message());
}

} // namespace

int ConvertToOwnStorage(const QSqlDatabase &database, BookKind kind, const ConversionProgress &progress)
{
    // A rebuild would commit the open transaction half-way.
    if (db::IsInTransaction(database))
        throw std::logic_error("storage conversion inside a transaction");
    const Schema &schema = SchemaOf(kind);
    const QList<Table> tables = TablesToConvert(database, schema);
    int converted = 0;
    for (int i = 0; i < tables.size(); ++i) {
        if (progress)
            progress(i, int(tables.size()), tables[i].name);
        // A large table's rebuilds take seconds: they go on a connection of their own while the
        // windows stay painted. This connection holds no lock they wait for: no transaction is
        // open on it, and its statements above have ended.
        try {
            const Outcome outcome = db::WaitAlongside(database, [&table = tables[i], &schema](const QSqlDatabase &connection) {
                return ConvertTable(connection, table, schema);
            });
            if (outcome == Outcome::Converted)
                ++converted;
        } catch (const Refusal &) {
            throw;
        } catch (const db::DbError &error) {
            const QString &name = tables[i].name;
            // Nothing more can be done without the server, whoever's table it was.
            if (db::IsConnectionLost(error))
                throw db::DbError(ConnectionLostMessage(name, error), error.nativeCode());
            // A table of ours between its rebuilds holds amounts as text, which the program does
            // not read: the book does not open until the table is finished.
            const bool between = dynamic_cast<const BrokenOff *>(&error) || BetweenRebuilds(tables[i].columns);
            if (schema.knows(name) && between) {
                if (db::IsLockConflict(error))
                    throw db::DbError(InUseMessage(name), error.nativeCode());
                throw db::DbError(BrokenOffMessage(name, error), error.nativeCode());
            }
            // Another session holds the table: the book opens as it is, and the next opening
            // converts what is left.
            if (db::IsLockConflict(error))
                break;
            if (schema.knows(name))
                throw db::DbError(RefusedTableMessage(name, error), error.nativeCode());
            // An office's own table stays as it is this time.
        }
    }
    return converted;
}

QString ConversionCaption()
{
    return QStringLiteral("Az adatbázis átalakítása, kérem várjon..");
}

QString ConversionLine(int done, int total, const QString &table)
{
    return QStringLiteral("%1 (%2/%3)").arg(table).arg(done + 1).arg(total);
}

int ConvertShowingProgress(const QSqlDatabase &database, BookKind kind)
{
    std::optional<WaitScope> wait;
    return ConvertToOwnStorage(database, kind, [&wait](int done, int total, const QString &table) {
        if (!wait)
            wait.emplace(ConversionCaption());
        wait->progress(ConversionLine(done, total, table));
    });
}

} // namespace storage
