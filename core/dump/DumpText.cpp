#include "core/dump/DumpText.h"

#include <QMap>
#include <QSet>

DumpFormatError::DumpFormatError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The statements [from, to) as written, a line each.
void AddStatements(QStringList &out, const DumpReading &reading, int from, int to)
{
    for (int k = from; k < to; ++k)
        out << reading.statements[k].text;
}

// Rows put in with one statement for each run of rows of the same columns.
QStringList RowStatements(const QString &head, const QList<const DumpEstate *> &rows)
{
    QStringList statements;
    for (qsizetype k = 0; k < rows.size();) {
        const QStringList &columns = rows[k]->columns;
        QStringList values;
        for (; k < rows.size() && rows[k]->columns == columns; ++k)
            values << rows[k]->values;
        statements << head + QStringLiteral(" (`") + columns.join(QStringLiteral("`, `")) + QStringLiteral("`) VALUES") + kCrLf
                + values.join(QLatin1Char(',') + kCrLf) + QLatin1Char(';');
    }
    return statements;
}

} // namespace

QString PutCommonPlaceholder(const QString &dump, const QString &commonDbName)
{
    // A text that cannot be read to its end keeps the rest as it is: reading it back tells why.
    QList<DumpStatement> statements;
    ReadDumpStatements(dump, statements);
    QString result;
    result.reserve(dump.size());
    qsizetype copied = 0;
    for (const DumpStatement &s : std::as_const(statements)) {
        const std::optional<QString> name = DatabaseNamedBy(s);
        if (!name || name->compare(commonDbName, Qt::CaseInsensitive) != 0)
            continue;
        // The statement's one back-quoted name: nothing else in it is quoted.
        const QString quoted = QLatin1Char('`') + *name + QLatin1Char('`');
        const qsizetype at = s.from + s.text.indexOf(quoted);
        result += QStringView(dump).mid(copied, at - copied);
        result += QLatin1String(kCommonPlaceholder);
        copied = at + quoted.size();
    }
    result += QStringView(dump).mid(copied);
    return result;
}

QString PutCommonName(const QString &dump, const QString &commonDbName)
{
    QString result = dump;
    result.replace(QLatin1String(kCommonPlaceholder), QLatin1Char('`') + commonDbName + QLatin1Char('`'));
    return result;
}

QList<DumpEstate> DumpEstates(const DumpReading &reading)
{
    QList<DumpEstate> estates;
    for (const DumpListRow &row : reading.list) {
        if (row.deleted)
            continue;
        DumpEstate e;
        e.id = row.id;
        e.name = row.name.value_or(QString());
        e.dbName = row.dbName.value_or(QString());
        e.units = row.units.value_or(QString());
        e.lastExport = row.lastExport.value_or(QString());
        e.columns = row.columns;
        e.values = row.values;
        estates << e;
    }
    return estates;
}

QString KeepHazakRows(const QString &dump, const QStringList &dbNames)
{
    const DumpReading reading = ReadDump(dump, DumpTextKind::Tool);
    if (!reading.fault.isEmpty())
        throw DumpFormatError(reading.fault);
    const QSet<QString> keep(dbNames.begin(), dbNames.end());
    QMap<QString, qsizetype> chosen; // a database (lower case) -> the row kept for it
    const auto rank = [](const DumpListRow &row) { return std::pair{row.deleted.has_value(), row.id}; };
    for (qsizetype k = 0; k < reading.list.size(); ++k) {
        const DumpListRow &row = reading.list[k];
        if (!row.dbName || !keep.contains(*row.dbName))
            continue;
        const auto first = chosen.constFind(row.dbName->toLower());
        if (first == chosen.constEnd() || rank(row) < rank(reading.list[*first]))
            chosen.insert(row.dbName->toLower(), k);
    }
    const QList<qsizetype> rows = chosen.values();
    const QSet<qsizetype> taken(rows.begin(), rows.end());
    QString result;
    qsizetype copied = 0;
    for (qsizetype k = 0; k < reading.list.size();) {
        const int statement = reading.list[k].statement;
        QStringList kept;
        for (; k < reading.list.size() && reading.list[k].statement == statement; ++k)
            if (taken.contains(k))
                kept << reading.list[k].values;
        const DumpStatement &s = reading.statements[statement];
        result += QStringView(dump).mid(copied, s.from - copied);
        if (!kept.isEmpty())
            result += reading.list[k - 1].head + kCrLf + kept.join(QLatin1Char(',') + kCrLf) + QLatin1Char(';');
        copied = s.from + s.text.size();
    }
    result += QStringView(dump).mid(copied);
    return result;
}

QString FilterDumpForEstates(const DumpReading &reading, const QList<DumpEstate> &estates)
{
    if (reading.sections.isEmpty())
        throw DumpFormatError(QStringLiteral("Nem található adatbázis a dumpban!"));
    QSet<QString> chosen;
    QList<const DumpEstate *> rows;
    for (const DumpEstate &e : estates) {
        if (!e.chosen)
            continue;
        chosen.insert(e.dbName);
        rows << &e;
    }
    QStringList out;
    AddStatements(out, reading, 0, reading.sections.first().first);
    QSet<QString> taken;
    for (const DumpSection &s : reading.sections) {
        if (s.name == QLatin1String(kCommonSectionName) || !chosen.contains(s.name))
            continue;
        out << QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(s.name);
        AddStatements(out, reading, s.first + 1, s.end);
        taken.insert(s.name);
    }
    for (const QString &name : chosen)
        if (!taken.contains(name))
            throw DumpFormatError(QStringLiteral("A(z) %1 adatbázis nincs a dumpban!").arg(name));
    if (!rows.isEmpty()) {
        out << QStringLiteral("USE ") + QLatin1String(kCommonPlaceholder) + QLatin1Char(';');
        out << QStringLiteral("LOCK TABLES `hazak` WRITE;");
        out << RowStatements(QStringLiteral("REPLACE INTO `hazak`"), rows);
        out << QStringLiteral("UNLOCK TABLES;");
    }
    AddStatements(out, reading, reading.trailer, static_cast<int>(reading.statements.size()));
    return out.join(kCrLf) + kCrLf;
}
