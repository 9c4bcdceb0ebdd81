/*
 * Builds the text of the partner list query and handles what the list window does with it: sorting
 * on a clicked column, finding a row by prefix, moving the current row, the memo and the printed
 * list. PartnerListSql gives the query as lines with the ORDER BY line always last, which
 * WithOrder relies on when it swaps the sort in. PartnerListOrder only takes fields named in
 * PartnerListColumns, and it is the only value spliced into the ORDER BY. The print takes its
 * columns from PartnerPrintColumns and copies values from the query model by field name.
 */
#include "register/PartnerList.h"

#include "core/books/Codes.h"
#include "core/db/Db.h"
#include "core/lists/ListColumns.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

#include <algorithm>

namespace {

// One derived table of rule texts (chr) and their titles (jog, "-" without a title) per partner.
QString RuleTexts(const char *alias, const char *table, const char *text, bool liveOnly)
{
    // The rule text column is named after its table: for table "partner_tranzakcio" and text
    // "szoveg" it is partner_tranzakcio_szoveg.
    const QString t = QString::fromLatin1(table);
    const QString textColumn = t + '_' + QLatin1String(text);
    // Each partner's rows are joined into one comma-separated text in id order, with "-" where a
    // rule has no title, so chr and jog list the same rules in the same order. With liveOnly the
    // deleted rows are left out.
    return QStringLiteral("left join (select %1_partner_id as pid, group_concat(%2 order by %1.id separator ',') as chr, "
                          "group_concat(ifnull(jogcim_nev, '-') order by %1.id separator ',') as jog from %1 "
                          "left join jogcim on jogcim_id=%1_jogcim_id%3 group by %1_partner_id) as %4 on %4.pid=partner_id")
        .arg(t, textColumn, liveOnly ? QStringLiteral(" where %1_torolve is null").arg(t) : QString(), QLatin1String(alias));
}

} // namespace

const QList<PartnerListColumn> &PartnerListColumns()
{
    // Built once, on the first call, and shared by every caller after that.
    static const QList<PartnerListColumn> columns = {
        {"partner_nev", "Név", 230},
        {"partnertip_nev", "Típus", 92},
        {"partner_email", "Email", 169},
        {"partner_kod", "Telefonszám", 121},
        {"chr", "Hozzárendelt karaktersor", 192},
        {"jog", "Hozzárendelt Jogcím", 201},
    };
    return columns;
}

bool IsPartnerListField(const QString &field)
{
    const auto &columns = PartnerListColumns();
    // The match is exact and case-sensitive.
    return std::any_of(columns.begin(), columns.end(),
                       [&](const PartnerListColumn &c) { return field == QLatin1String(c.field); });
}

void PartnerListOrder::clickColumn(int clicked, const QString &clickedField)
{
    // An unknown field changes nothing, so only a column's own field can reach the ORDER BY line.
    if (!IsPartnerListField(clickedField))
        return;
    field = clickedField;
    // A new column always starts ascending. Clicking column 0 at the start also gives "asc", since
    // the empty direction is not "asc"; clicking it again gives "desc".
    if (clicked != column)
        direction = QStringLiteral("asc");
    else
        direction = direction == QLatin1String("asc") ? QStringLiteral("desc") : QStringLiteral("asc");
    column = clicked;
}

QString PartnerTypeFilterLine(const QList<int> &tickedTypes)
{
    if (tickedTypes.isEmpty())
        return {};
    QStringList conditions;
    for (int type : tickedTypes)
        conditions << QStringLiteral(" partner_tip_id=%1").arg(type);
    // For types 1 and 3 this is "and ( partner_tip_id=1 or  partner_tip_id=3)"; the brackets keep
    // the ors apart from "where partner_torolve is null".
    return QStringLiteral("and (") + conditions.join(QStringLiteral(" or ")) + ')';
}

QStringList PartnerListSql(const QString &commonDb, const QList<int> &tickedTypes, const PartnerListOrder &order)
{
    // concat_ws skips the NULLs of partners with no rows in a table, and left cuts both chr and
    // jog to 127 characters. Their parts come in the order bank account, megj, partnermegj,
    // transaction.
    QStringList lines = {
        QStringLiteral("select partner.*, partner_cimek_sql.partner_cimek_irsz, partner_cimek_sql.partner_cimek_varos, "
                       "partner_cimek_sql.partner_cimek_cim,"),
        QStringLiteral("partnertip_nev, left(concat_ws(',', g.chr, a.chr, b.chr, f.chr), 127) as chr, "
                       "left(concat_ws(',', g.jog, a.jog, b.jog, f.jog), 127) as jog from partner"),
        QStringLiteral("left join (select partner_cimek_partner_id, partner_cimek_irsz, partner_cimek_varos, partner_cimek_cim "
                       "from partner_cimek"),
        QStringLiteral("where partner_cimek_default=1 AND partner_cimek_cimtip_id=%1 and partner_cimek_torolve is null) as "
                       "partner_cimek_sql on partner_cimek_sql.partner_cimek_partner_id=partner_id")
            .arg(address_kinds::kMailing),
        QStringLiteral("left join ") + db::QuoteName(commonDb) + QStringLiteral(".partnertipus on partner_tip_id=partnertip_id"),
        RuleTexts("a", "partner_megj", "megj", false),
        RuleTexts("b", "partner_partnermegj", "partnermegj", false),
        RuleTexts("f", "partner_tranzakcio", "szoveg", true),
        RuleTexts("g", "partner_bankszla", "bankszlsz", true),
        QStringLiteral("where partner_torolve is null"),
    };
    // With nothing ticked no line is added, not even an empty one, so the order line stays
    // directly after the where line.
    if (!tickedTypes.isEmpty())
        lines << PartnerTypeFilterLine(tickedTypes);
    // This must stay the last line: WithOrder replaces the last line with the new order.
    lines << order.orderByLine();
    return lines;
}

QString WithOrder(const QString &sql, const PartnerListOrder &order)
{
    // The query is taken as its lines joined by '\n'; an empty text gives just the order line.
    QStringList lines = sql.split('\n');
    if (!lines.isEmpty())
        lines.removeLast();
    lines << order.orderByLine();
    return lines.join('\n');
}

int FindRowByPrefix(QSqlQueryModel &model, const QString &field, const QString &text)
{
    // The field is looked up in the model's columns; a field that is not there gives -1 at once.
    const int column = model.record().indexOf(field);
    if (text.isEmpty() || column < 0)
        return -1;
    for (int row = 0;; ++row) {
        // Rows are fetched only as far as the row being tested, so a match near the top does not
        // load the whole list.
        while (row >= model.rowCount() && model.canFetchMore())
            model.fetchMore();
        // Nothing left to fetch and no match: -1.
        if (row >= model.rowCount())
            return -1;
        if (model.data(model.index(row, column)).toString().startsWith(text, Qt::CaseInsensitive))
            return row;
    }
}

int SteppedRow(int current, int step, int count)
{
    if (count <= 0)
        return -1;
    // current 3, step -5, count 10 gives 0; current 8, step 5 gives 9. An empty grid gives -1.
    return std::clamp(current + step, 0, count - 1);
}

QString AssignmentMemo(const QString &texts, const QString &titles)
{
    // The two parts are on separate lines, split by a CR LF pair.
    return QStringLiteral("Hozzárendelt karaktersor: ") + texts + QStringLiteral("\r\nHozzárendelt jogcímek: ") + titles;
}

QList<TsGridColProp> PartnerPrintColumns()
{
    // The widths here are in the print's own units, not the grid's pixels. Captions are read as
    // UTF-8 because they hold accented letters.
    const struct {
        const char *field;
        const char *caption;
        int width;
    } columns[] = {
        {"partner_nev", "Név", 30},          {"partnertip_nev", "Típus", 20}, {"partner_cimek_irsz", "Irsz", 5},
        {"partner_cimek_varos", "Város", 25}, {"partner_cimek_cim", "Cím", 30}, {"partner_email", "Email", 30},
        {"partner_kod", "Telefonszám", 15},
    };
    QList<TsGridColProp> props;
    for (const auto &c : columns)
        props << TextColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
    return props;
}

void FillPartnerPrint(ListTable &table, QSqlQueryModel &rows)
{
    // Every row is fetched first, so rowCount below covers the whole result.
    while (rows.canFetchMore())
        rows.fetchMore();
    QList<int> sourceColumns;
    // Each print column is matched to the query column with the same field name; a field the query
    // lacks gives -1.
    for (const TsGridColProp &column : table.columns())
        sourceColumns << rows.record().indexOf(column.FieldName);
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int row = table.Append();
        for (int c = 0; c < sourceColumns.size(); ++c)
            if (sourceColumns[c] >= 0)
                table.SetValue(row, c, rows.data(rows.index(r, sourceColumns[c])).toString());
    }
}

QString PartnerPrintTypeLine(const QStringList &tickedTypeNames)
{
    if (tickedTypeNames.isEmpty())
        return {};
    // The names follow the colon with no space and are joined with bare commas, as "Partner
    // típus:A,B".
    return QStringLiteral("Partner típus:") + tickedTypeNames.join(',');
}
