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

// The comment of a column that waits as text for its DECIMAL type, with the width the float
// declared when it had one: "omnar: decimal" or "omnar: decimal(12,2)".
const QString kWaitingMark = QStringLiteral("omnar: decimal");
// Wide enough for any text the server gives a FLOAT or DOUBLE.
const QString kWaitingType = QStringLiteral("varchar(350)");

constexpr int kMaxPrecision = 65; // the server's widest DECIMAL
constexpr int kMaxScale = 38;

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
};

using Schema = QHash<QString, SchemaColumn>; // "table.column" in lower case

Schema ParseSchema(const QString &resource)
{
    static const QRegularExpression createTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?`?(\\w+)`?"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression decimalColumn(
        QStringLiteral("^\\s*`?(\\w+)`?\\s+decimal\\((\\d+),(\\d+)\\)([^,]*),?\\s*$"), QRegularExpression::CaseInsensitiveOption);
    Schema schema;
    for (const QString &statement : sqlscript::SplitStatements(dbsetup::LoadScript(resource))) {
        const QRegularExpressionMatch table = createTable.match(statement);
        if (!table.hasMatch())
            continue;
        for (const QString &line : statement.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch column = decimalColumn.match(line);
            if (!column.hasMatch())
                continue;
            const int precision = column.captured(2).toInt();
            const int scale = column.captured(3).toInt();
            schema.insert(table.captured(1).toLower() + QLatin1Char('.') + column.captured(1).toLower(),
                          {{precision - scale, scale}, column.captured(4).trimmed()});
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

// A float column as the catalogue describes it, or one already waiting as text.
struct FloatColumn {
    QString name;
    bool waiting = false;           // text with the mark: the first rebuild is done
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

// The one look at the catalogue: tables in another engine, float columns, and columns
// left waiting as text by a conversion cut short. Each half reads this database's part of
// the catalogue only (a join would read every database's columns).
QList<Table> TablesToConvert(const QSqlDatabase &database)
{
    db::RowReader row(db::Exec(
        database,
        QStringLiteral("SELECT TABLE_NAME AS table_name, ENGINE AS engine, TABLE_TYPE AS table_type, NULL AS column_name, "
                       "NULL AS data_type, NULL AS column_type, NULL AS nullable, NULL AS default_value, NULL AS comment, "
                       "0 AS position "
                       "FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                       "AND (ENGINE IS NULL OR ENGINE <> 'InnoDB' OR TABLE_TYPE <> 'BASE TABLE') "
                       "UNION ALL "
                       "SELECT TABLE_NAME, NULL, NULL, COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, "
                       "COLUMN_COMMENT, ORDINAL_POSITION "
                       "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                       "AND (DATA_TYPE IN ('float', 'double') OR COLUMN_COMMENT LIKE 'omnar: decimal%') "
                       "ORDER BY table_name, position")));
    QMap<QString, Table> tables;
    QSet<QString> left; // views, and tables whose engine the server cannot name (broken ones)
    while (row.next()) {
        const QString name = row.text("table_name");
        if (row.isNull("column_name")) { // a table's own row comes before its columns
            if (row.isNull("engine") || row.text("table_type") != QLatin1String("BASE TABLE"))
                left.insert(name);
            else
                tables.insert(name, {name, false, {}});
            continue;
        }
        if (left.contains(name))
            continue;
        auto table = tables.find(name);
        if (table == tables.end())
            table = tables.insert(name, {name, true, {}}); // not named above: InnoDB already
        FloatColumn column;
        column.name = row.text("column_name");
        const QString type = row.text("data_type").toLower();
        column.waiting = type != QLatin1String("float") && type != QLatin1String("double");
        column.declared = WidthIn(column.waiting ? row.text("comment") : row.text("column_type"));
        column.nullable = row.text("nullable") == QLatin1String("YES");
        column.defaultNumber = DefaultNumber(row.value("default_value"));
        table->columns.append(column);
    }
    return tables.values();
}

// The width a number's text needs: "-1234.57" 4.2, "1.5e-7" 0.8, "3.4e38" 39.0.
Width WidthOfText(const QString &text)
{
    QString mantissa = text.trimmed();
    if (mantissa.startsWith(QLatin1Char('-')) || mantissa.startsWith(QLatin1Char('+')))
        mantissa.remove(0, 1);
    int exponent = 0;
    const qsizetype e = mantissa.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        exponent = mantissa.mid(e + 1).toInt();
        mantissa.truncate(e);
    }
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    const int whole = int(point < 0 ? mantissa.size() : point);
    const int fraction = int(point < 0 ? 0 : mantissa.size() - point - 1);
    return {std::max(0, whole + exponent), std::max(0, fraction - exponent)};
}

// What the values of a table's waiting columns need, in one pass over the table; texts
// in exponent notation (rare) are read one by one.
QList<Width> WidthsOfValues(const QSqlDatabase &database, const QString &table, const QList<FloatColumn> &columns)
{
    QStringList parts;
    for (const FloatColumn &column : columns) {
        const QString c = db::QuoteName(column.name);
        parts << QStringLiteral("MAX(LENGTH(SUBSTRING_INDEX(TRIM(LEADING '-' FROM %1), '.', 1)))").arg(c)
              << QStringLiteral("MAX(IF(LOCATE('.', %1) > 0, LENGTH(%1) - LOCATE('.', %1), 0))").arg(c)
              << QStringLiteral("MAX(%1 LIKE '%e%')").arg(c);
    }
    QSqlQuery totals = db::Exec(database, QStringLiteral("SELECT %1 FROM %2").arg(parts.join(QStringLiteral(", ")), db::QuoteName(table)));
    totals.next();
    QList<Width> widths;
    for (int i = 0; i < columns.size(); ++i) {
        Width width{totals.value(3 * i).toInt(), totals.value(3 * i + 1).toInt()};
        if (totals.value(3 * i + 2).toInt() > 0) {
            const QString c = db::QuoteName(columns[i].name);
            width.whole = 0;
            width.fraction = 0;
            QSqlQuery texts = db::Exec(database, QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL").arg(c, db::QuoteName(table)));
            while (texts.next())
                width = Wider(width, WidthOfText(texts.value(0).toString()));
        }
        widths << width;
    }
    return widths;
}

// The definition the waiting column gets: our schema's, or the declared width, each
// widened to what the values need.
QString DecimalDefinition(const QString &table, const FloatColumn &column, Width values, const Schema &schema)
{
    const auto known = schema.constFind(table.toLower() + QLatin1Char('.') + column.name.toLower());
    Width width = values;
    QString rest;
    if (known != schema.constEnd()) {
        width = Wider(width, known->width);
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
    if (width.fraction > kMaxScale || width.whole + width.fraction > kMaxPrecision)
        throw db::DbError(QStringLiteral("A(z) %1.%2 oszlop egyik értéke nem fér el pontos számként (%3 egész és %4 tizedes jegy).")
                              .arg(table, column.name)
                              .arg(width.whole)
                              .arg(width.fraction));
    return QStringLiteral("decimal(%1,%2) %3").arg(width.whole + width.fraction).arg(width.fraction).arg(rest).trimmed();
}

// First rebuild: the engine, and every float as the text the server shows for it.
void ToInnoDbWithFloatsAsText(const QSqlDatabase &database, const Table &table)
{
    QStringList changes;
    // The row format of the old engine (Aria's PAGE, MyISAM's FIXED) is none of InnoDB's.
    if (!table.innodb)
        changes << QStringLiteral("ENGINE=InnoDB") << QStringLiteral("ROW_FORMAT=DEFAULT");
    for (const FloatColumn &column : table.columns) {
        if (column.waiting)
            continue;
        QString mark = kWaitingMark;
        if (column.declared)
            mark += QStringLiteral("(%1,%2)").arg(column.declared->whole + column.declared->fraction).arg(column.declared->fraction);
        QString change = QStringLiteral("MODIFY %1 %2").arg(db::QuoteName(column.name), kWaitingType);
        if (!column.nullable)
            change += QStringLiteral(" NOT NULL");
        if (!column.defaultNumber.isEmpty())
            change += QStringLiteral(" DEFAULT ") + db::QuoteText(column.defaultNumber);
        changes << change + QStringLiteral(" COMMENT ") + db::QuoteText(mark);
    }
    if (changes.isEmpty())
        return;
    db::Exec(database, QStringLiteral("ALTER TABLE %1 %2").arg(db::QuoteName(table.name), changes.join(QStringLiteral(", "))));
}

// Second rebuild: the texts become exact DECIMALs.
void TextsToDecimal(const QSqlDatabase &database, const Table &table, const Schema &schema)
{
    if (table.columns.isEmpty())
        return;
    const QList<Width> widths = WidthsOfValues(database, table.name, table.columns);
    QStringList changes;
    for (int i = 0; i < table.columns.size(); ++i)
        changes << QStringLiteral("MODIFY %1 %2").arg(db::QuoteName(table.columns[i].name),
                                                      DecimalDefinition(table.name, table.columns[i], widths[i], schema));
    db::Exec(database, QStringLiteral("ALTER TABLE %1 %2").arg(db::QuoteName(table.name), changes.join(QStringLiteral(", "))));
}

} // namespace

int ConvertToOwnStorage(const QSqlDatabase &database, BookKind kind, const ConversionProgress &progress)
{
    // A rebuild would commit the open transaction half-way.
    if (db::IsInTransaction(database))
        throw std::logic_error("storage conversion inside a transaction");
    const QList<Table> tables = TablesToConvert(database);
    if (tables.isEmpty())
        return 0;
    const Schema &schema = SchemaOf(kind);
    for (int i = 0; i < tables.size(); ++i) {
        if (progress)
            progress(i, int(tables.size()), tables[i].name);
        // A large table's rebuilds take seconds: they go on a connection of their own while the
        // windows stay painted. This connection holds no lock they wait for: no transaction is
        // open on it, and its statements above have ended.
        db::WaitAlongside(database, [&table = tables[i], &schema](const QSqlDatabase &connection) {
            ToInnoDbWithFloatsAsText(connection, table);
            TextsToDecimal(connection, table, schema);
            return true;
        });
    }
    return int(tables.size());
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
