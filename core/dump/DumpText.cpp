#include "core/dump/DumpText.h"

#include <QMap>
#include <QSet>

DumpFormatError::DumpFormatError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

const QString kCrLf = QStringLiteral("\r\n");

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

QString PutCommonPlaceholder(QString dump, const QString &commonDbName, const QStringList &estateDbs)
{
    // Where the statements name the common database or a condominium's, as the lexer reads them; a
    // text that cannot be read to its end keeps the rest as it is (reading it back tells why).
    struct Place {
        qsizetype from; // the back-quoted name's first character
        qsizetype size;
        QString written; // back-quotes included
    };
    QList<Place> places;
    {
        DumpLexer lexer(dump);
        DumpStatement s;
        while (lexer.next(s)) {
            const std::optional<QString> name = DatabaseNamedBy(s);
            if (!name)
                continue;
            QString written;
            if (name->compare(commonDbName, Qt::CaseInsensitive) == 0)
                written = QLatin1String(kCommonPlaceholder);
            for (const QString &estate : estateDbs)
                if (written.isEmpty() && *name != estate && name->compare(estate, Qt::CaseInsensitive) == 0)
                    written = QLatin1Char('`') + estate + QLatin1Char('`');
            if (written.isEmpty())
                continue;
            // The statement's one back-quoted name.
            for (const DumpToken &token : std::as_const(s.tokens))
                if (token.kind == DumpTokenKind::Name) {
                    places.append({token.text.data() - dump.constData() - 1, token.text.size() + 2, written});
                    break;
                }
        }
    }
    // From the last to the first, so that the places before stay; the text is changed in place.
    for (qsizetype k = places.size(); k > 0; --k)
        dump.replace(places[k - 1].from, places[k - 1].size, places[k - 1].written);
    return dump;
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

void KeepHazakRows(QString &dump, const QStringList &dbNames)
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
    const QList<qsizetype> chosenRows = chosen.values();
    const QSet<qsizetype> taken(chosenRows.begin(), chosenRows.end());
    // From the last statement of the list to the first, so that the places of the others stay.
    for (qsizetype k = reading.list.size(); k > 0;) {
        const DumpListRow &last = reading.list[k - 1];
        QStringList kept;
        for (; k > 0 && reading.list[k - 1].statement == last.statement; --k)
            if (taken.contains(k - 1))
                kept.prepend(reading.list[k - 1].values);
        const QString rows = kept.isEmpty() ? QString() : last.head + kCrLf + kept.join(QLatin1Char(',') + kCrLf) + QLatin1Char(';');
        dump.replace(last.from, last.to - last.from, rows);
    }
}

QString FilterDumpForEstates(const QString &dump, const DumpReading &reading, const QList<DumpEstate> &estates)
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
    QSet<QString> found;
    for (const DumpSection &s : reading.sections)
        if (s.name != QLatin1String(kCommonSectionName) && chosen.contains(s.name))
            found.insert(s.name);
    for (const QString &name : chosen)
        if (!found.contains(name))
            throw DumpFormatError(QStringLiteral("A(z) %1 adatbázis nincs a dumpban!").arg(name));
    QString list; // the list's rows put in, where the common database's section stood
    if (!rows.isEmpty())
        list = (QStringList{QStringLiteral("USE ") + QLatin1String(kCommonPlaceholder) + QLatin1Char(';'),
                            QStringLiteral("LOCK TABLES `hazak` WRITE;")}
                + RowStatements(QStringLiteral("REPLACE INTO `hazak`"), rows) + QStringList{QStringLiteral("UNLOCK TABLES;")})
                   .join(kCrLf);

    // The text keeps the file's lines, so that a line the load names is the file's: a statement
    // taken stands where it stood, one left out leaves only its line breaks (the list's rows use
    // up those of the common database's section), and a chosen section's DROP DATABASE is written
    // anew. One reading of the text through the lexer gives the statements in order.
    QString out;
    out.reserve(dump.size());
    qsizetype owed = 0; // line breaks the list's rows took
    const auto leaveOut = [&](QStringView text) {
        for (const QChar c : text) {
            if (c != QLatin1Char('\n'))
                continue;
            if (owed > 0)
                --owed;
            else
                out += kCrLf;
        }
    };
    DumpLexer lexer(dump);
    DumpStatement statement;
    qsizetype copied = 0;
    qsizetype section = 0;
    for (int k = 0; lexer.next(statement); ++k) {
        out += QStringView(dump).mid(copied, statement.from - copied);
        copied = statement.from + statement.text.size();
        while (section < reading.sections.size() && k >= reading.sections[section].end)
            ++section;
        const DumpSection *in = section < reading.sections.size() && k >= reading.sections[section].first && k < reading.trailer
            ? &reading.sections[section]
            : nullptr;
        if (!in) {
            out += statement.text; // the head and the trailer
        } else if (in->name == QLatin1String(kCommonSectionName)) {
            if (k == in->first && !list.isEmpty()) {
                out += list;
                owed = list.count(QLatin1Char('\n'));
            }
            leaveOut(statement.text);
        } else if (!chosen.contains(in->name)) {
            leaveOut(statement.text);
        } else if (k == in->first) {
            out += QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(in->name);
            leaveOut(statement.text);
        } else {
            out += statement.text;
        }
    }
    out += QStringView(dump).mid(copied);
    return out;
}
