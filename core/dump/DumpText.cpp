#include "core/dump/DumpText.h"

#include "core/db/Db.h"

#include <QRegularExpression>
#include <QSet>

DumpFormatError::DumpFormatError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

const QLatin1String kSectionMark("/*!40000 DROP DATABASE IF EXISTS `");
const QLatin1String kSectionMarkEnd("`*/;");
const QLatin1String kTrailer("/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;");
const QLatin1String kHazakInsert("INSERT INTO `hazak` VALUES");
const QLatin1String kCommonParamInsert("INSERT INTO `common_param` VALUES");
const QLatin1String kHazakCreate("CREATE TABLE `hazak` (");

struct Section {
    QString name;
    qsizetype start = 0; // the section's first statement
    qsizetype body = 0;  // after that statement
    qsizetype end = 0;   // the next section, the trailer or the end of the text
};

qsizetype TrailerStart(const QString &dump)
{
    const qsizetype at = dump.lastIndexOf(kTrailer);
    return at < 0 ? dump.size() : at;
}

QList<Section> Sections(const QString &dump)
{
    const qsizetype limit = TrailerStart(dump);
    QList<Section> sections;
    for (qsizetype at = dump.indexOf(kSectionMark); at >= 0 && at < limit; at = dump.indexOf(kSectionMark, at + 1)) {
        const qsizetype nameStart = at + kSectionMark.size();
        const qsizetype nameEnd = dump.indexOf(kSectionMarkEnd, nameStart);
        if (nameEnd < 0)
            throw DumpFormatError(QStringLiteral("Hibás adatbázis szakasz a dumpban!"));
        Section s;
        s.name = dump.mid(nameStart, nameEnd - nameStart);
        if (!db::IsSafeName(s.name))
            throw DumpFormatError(QStringLiteral("Érvénytelen adatbázisnév: %1").arg(s.name));
        s.start = at;
        s.body = nameEnd + kSectionMarkEnd.size();
        if (!sections.isEmpty())
            sections.last().end = at;
        sections << s;
    }
    if (!sections.isEmpty())
        sections.last().end = limit;
    return sections;
}

// The common database's section, or the whole text when the dump has no sections.
Section CommonSection(const QString &dump)
{
    for (const Section &s : Sections(dump))
        if (s.name == QLatin1String(kCommonSectionName))
            return s;
    Section whole;
    whole.end = dump.size();
    return whole;
}

// Column names of hazak as the dump creates the table, or none when it does not.
QStringList HazakColumns(const QString &dump, const Section &section)
{
    QStringList columns;
    const qsizetype at = dump.indexOf(kHazakCreate, section.start);
    if (at < 0 || at >= section.end)
        return columns;
    const qsizetype bodyEnd = dump.indexOf(QLatin1String(";"), at);
    const QStringList lines = dump.mid(at + kHazakCreate.size(), bodyEnd - at - kHazakCreate.size()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (!line.startsWith(QLatin1Char('`')))
            break;
        columns << line.mid(1, line.indexOf(QLatin1Char('`'), 1) - 1);
    }
    return columns;
}

// Where a column stands: by its name when the columns are known, otherwise at its place
// in the table as this program creates it.
int ColumnIndex(const QStringList &columns, const char *name, int place)
{
    if (columns.isEmpty())
        return place;
    return static_cast<int>(columns.indexOf(QString::fromLatin1(name)));
}

std::optional<QString> ValueAt(const SqlRow &row, int index)
{
    if (index < 0 || index >= row.values.size())
        return std::nullopt;
    return row.values[index];
}

// Each hazak INSERT of the section: where it starts and ends, and its rows.
struct HazakInsert {
    qsizetype start = 0;
    qsizetype end = 0;
    QList<SqlRow> rows;
};

QList<HazakInsert> HazakInserts(const QString &dump, const Section &section)
{
    QList<HazakInsert> inserts;
    for (qsizetype at = dump.indexOf(kHazakInsert, section.start); at >= 0 && at < section.end;
         at = dump.indexOf(kHazakInsert, at + 1)) {
        HazakInsert insert;
        insert.start = at;
        insert.rows = ParseValueRows(dump, at + kHazakInsert.size(), &insert.end);
        inserts << insert;
        at = insert.end - 1;
    }
    return inserts;
}

QSet<QString> LowerSet(const QStringList &names)
{
    QSet<QString> set;
    for (const QString &name : names)
        set.insert(name.toLower());
    return set;
}

QString RowList(const QList<SqlRow> &rows)
{
    QStringList texts;
    for (const SqlRow &row : rows)
        texts << row.text;
    return texts.join(QStringLiteral(",\r\n"));
}

} // namespace

QList<SqlRow> ParseValueRows(const QString &t, qsizetype i, qsizetype *end)
{
    const qsizetype n = t.size();
    auto fail = [] { throw DumpFormatError(QStringLiteral("Hibás adatsor a dumpban!")); };
    auto skipSpace = [&] {
        while (i < n && t[i].isSpace())
            ++i;
    };
    QList<SqlRow> rows;
    for (;;) {
        skipSpace();
        if (i >= n || t[i] != QLatin1Char('('))
            fail();
        const qsizetype rowStart = i++;
        SqlRow row;
        for (;;) {
            skipSpace();
            if (i >= n)
                fail();
            if (t[i] == QLatin1Char('\'')) {
                QString value;
                for (++i;;) {
                    if (i >= n)
                        fail();
                    const QChar c = t[i++];
                    if (c == QLatin1Char('\\')) {
                        if (i >= n)
                            fail();
                        const QChar e = t[i++];
                        switch (e.unicode()) {
                        case '0': value += QChar(0); break;
                        case 'n': value += QLatin1Char('\n'); break;
                        case 'r': value += QLatin1Char('\r'); break;
                        case 't': value += QLatin1Char('\t'); break;
                        case 'b': value += QLatin1Char('\b'); break;
                        case 'Z': value += QChar(26); break;
                        default: value += e; break;
                        }
                    } else if (c == QLatin1Char('\'')) {
                        if (i < n && t[i] == QLatin1Char('\'')) {
                            value += c;
                            ++i;
                        } else {
                            break;
                        }
                    } else {
                        value += c;
                    }
                }
                row.values << value;
            } else {
                const qsizetype start = i;
                while (i < n && t[i] != QLatin1Char(',') && t[i] != QLatin1Char(')'))
                    ++i;
                const QString raw = t.mid(start, i - start).trimmed();
                if (raw.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
                    row.values << std::nullopt;
                else
                    row.values << raw;
            }
            skipSpace();
            if (i >= n)
                fail();
            if (t[i] == QLatin1Char(',')) {
                ++i;
                continue;
            }
            if (t[i] != QLatin1Char(')'))
                fail();
            ++i;
            break;
        }
        row.text = t.mid(rowStart, i - rowStart);
        rows << row;
        skipSpace();
        if (i < n && t[i] == QLatin1Char(',')) {
            ++i;
            continue;
        }
        if (i < n && t[i] == QLatin1Char(';')) {
            ++i;
            break;
        }
        fail();
    }
    *end = i;
    return rows;
}

QString PutCommonPlaceholder(const QString &dump, const QString &commonDbName)
{
    QString result = dump;
    result.replace(QLatin1Char('`') + commonDbName + QLatin1Char('`'), QLatin1String(kCommonPlaceholder), Qt::CaseInsensitive);
    return result;
}

QString PutCommonName(const QString &dump, const QString &commonDbName)
{
    QString result = dump;
    result.replace(QLatin1String(kCommonPlaceholder), QLatin1Char('`') + commonDbName + QLatin1Char('`'));
    return result;
}

QStringList DumpSectionNames(const QString &dump)
{
    QStringList names;
    for (const Section &s : Sections(dump))
        names << s.name;
    return names;
}

QString DumpDatabaseVersion(const QString &dump)
{
    const qsizetype at = dump.indexOf(kCommonParamInsert);
    if (at < 0)
        throw DumpFormatError(QStringLiteral("Nem található az adatbázis verziója!"));
    qsizetype end = 0;
    for (const SqlRow &row : ParseValueRows(dump, at + kCommonParamInsert.size(), &end)) {
        for (int v = 0; v + 1 < row.values.size(); ++v) {
            if (row.values[v] != QStringLiteral("Omnar_database_version"))
                continue;
            const QString version = row.values[v + 1].value_or(QString());
            if (version.size() <= 6 || version.size() > 12)
                throw DumpFormatError(QStringLiteral("Hibás adatbázis verzió: %1").arg(version));
            return version;
        }
    }
    throw DumpFormatError(QStringLiteral("Nem található az adatbázis verziója!"));
}

QList<DumpEstate> ParseDumpEstates(const QString &dump)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const Section common = CommonSection(dump);
    const QStringList columns = HazakColumns(dump, common);
    const int id = ColumnIndex(columns, "haz_id", 0);
    const int name = ColumnIndex(columns, "haz_nev", 1);
    const int dbName = ColumnIndex(columns, "haz_section_nev", 2);
    const int deleted = ColumnIndex(columns, "haz_torolve", 11);
    const int units = ColumnIndex(columns, "haz_ossz_albetet", 13);
    const int lastExport = ColumnIndex(columns, "haz_last_webexport", 15);

    QList<DumpEstate> estates;
    for (const HazakInsert &insert : HazakInserts(dump, common)) {
        for (const SqlRow &row : insert.rows) {
            if (ValueAt(row, deleted))
                continue;
            const QString idText = ValueAt(row, id).value_or(QString());
            if (!digits.match(idText).hasMatch())
                throw DumpFormatError(QStringLiteral("Hibás ház azonosító!"));
            DumpEstate e;
            e.id = idText.toLongLong();
            e.name = ValueAt(row, name).value_or(QString());
            e.dbName = ValueAt(row, dbName).value_or(QString());
            if (!db::IsSafeName(e.dbName))
                throw DumpFormatError(QStringLiteral("Érvénytelen adatbázisnév: %1").arg(e.dbName));
            e.units = ValueAt(row, units).value_or(QString());
            e.lastExport = ValueAt(row, lastExport).value_or(QString());
            estates << e;
        }
    }
    return estates;
}

QString KeepHazakRows(const QString &dump, const QStringList &dbNames)
{
    const Section common = CommonSection(dump);
    const int dbName = ColumnIndex(HazakColumns(dump, common), "haz_section_nev", 2);
    const QSet<QString> keep = LowerSet(dbNames);
    QString result;
    qsizetype copied = 0;
    for (const HazakInsert &insert : HazakInserts(dump, common)) {
        QList<SqlRow> kept;
        for (const SqlRow &row : insert.rows)
            if (keep.contains(ValueAt(row, dbName).value_or(QString()).toLower()))
                kept << row;
        result += QStringView(dump).mid(copied, insert.start - copied);
        if (!kept.isEmpty())
            result += QString(kHazakInsert) + QStringLiteral("\r\n") + RowList(kept) + QLatin1Char(';');
        copied = insert.end;
    }
    result += QStringView(dump).mid(copied);
    return result;
}

QString FilterDumpForEstates(const QString &dump, const QList<DumpEstate> &estates)
{
    const QList<Section> sections = Sections(dump);
    if (sections.isEmpty())
        throw DumpFormatError(QStringLiteral("Nem található adatbázis a dumpban!"));
    QStringList chosenNames;
    for (const DumpEstate &e : estates)
        if (e.chosen)
            chosenNames << e.dbName;
    const QSet<QString> chosen = LowerSet(chosenNames);

    QString result = dump.left(sections.first().start);
    Section common;
    bool hasCommon = false;
    for (const Section &s : sections) {
        if (s.name == QLatin1String(kCommonSectionName)) {
            common = s;
            hasCommon = true;
            continue;
        }
        if (!chosen.contains(s.name.toLower()))
            continue;
        result += QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(s.name);
        result += QStringView(dump).mid(s.body, s.end - s.body);
    }
    if (!hasCommon)
        throw DumpFormatError(QStringLiteral("Nem található a közös adatbázis a dumpban!"));

    const QStringList columns = HazakColumns(dump, common);
    const int dbName = ColumnIndex(columns, "haz_section_nev", 2);
    QList<SqlRow> kept;
    for (const HazakInsert &insert : HazakInserts(dump, common))
        for (const SqlRow &row : insert.rows)
            if (chosen.contains(ValueAt(row, dbName).value_or(QString()).toLower()))
                kept << row;
    if (!kept.isEmpty()) {
        QString columnList;
        if (!columns.isEmpty())
            columnList = QStringLiteral(" (`") + columns.join(QStringLiteral("`, `")) + QStringLiteral("`)");
        result += QStringLiteral("USE ") + QLatin1String(kCommonPlaceholder) + QStringLiteral(";\r\n");
        result += QStringLiteral("LOCK TABLES `hazak` WRITE;\r\n");
        result += QStringLiteral("REPLACE INTO `hazak`") + columnList + QStringLiteral(" VALUES\r\n") + RowList(kept)
            + QStringLiteral(";\r\n");
        result += QStringLiteral("UNLOCK TABLES;\r\n");
    }
    result += QStringView(dump).mid(TrailerStart(dump));
    return result;
}
