// The list of condominiums and the units document, with the parts they share with
// other windows: the footnote of a condominium and the ratio columns of the units.
#include "core/webexport/WebExportDocuments.h"

#include "core/db/RowReader.h"
#include "core/text/TextUtils.h"
#include "core/db/Db.h"
#include "core/webexport/WebExportFields.h"
#include "core/webexport/WebExportJson.h"

#include <array>

using namespace webexport;

namespace {

// The seeded ratio names (A to Z lower-cased) and the columns the units document gives them.
const std::array<const char *, 4> kRatioNames = {"albetétek száma", "tulajdoni hányad", "fűtött légtér",
                                                 "nem vízórás alapterület"};
// Index i of this array pairs with index i of kRatioNames, so both must keep the same order and
// length for AreaRatioColumns to name each sum correctly.
const std::array<const char *, 4> kRatioAliases = {"alb_szam", "tul_hany", "fut_leg", "nem_viz_alapt"};

// Only A to Z are lowered and accented capitals such as 'É' stay as they are, so "Tulajdoni
// Hányad" becomes "tulajdoni hányad" and matches, while a name with an accented capital never
// matches kRatioNames.
QString LowerAsciiLetters(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return result;
}

// The whole number nearest to x, halves to the even one.
Decimal RoundHalfEven(const Decimal &x)
{
    // Halves are corrected by one step toward zero when rounding away from zero gave an odd
    // number: 2.5 gives 3, which is odd, so 3 - 1 = 2; -2.5 gives -3, and -3 % 2 is -1, so -3 -
    // (-1) = -2; 3.5 gives 4 and stays.
    Decimal result = x.rounded(0); // halves away from zero
    const bool half = !x.isWhole() && (x * Decimal(2)).isWhole();
    if (half && result.toInt64() % 2 != 0)
        result -= Decimal(x.signum());
    return result;
}

// Ratio sums of the units document are rounded to whole numbers here, while the common list's
// totals go through TextOrNull unrounded.
QString WholeOrNull(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("NULL") : RoundHalfEven(Decimal::fromSql(value)).toString();
}

QString TextOrNull(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("NULL") : value.toString();
}

} // namespace

// dbName is used as the schema of estate_param and quoted with db::QuoteName, and the query runs
// on the common connection rather than the condominium's own.
QString EstateFootnote(const ExportTarget &target, const QString &dbName)
{
    db::RowReader rows(db::Exec(target.common,
                                QStringLiteral("SELECT bucket_name, bucket_value FROM %1.estate_param WHERE bucket_name IN "
                                               "('common_expense_footnote', 'common_expense_footnote2', "
                                               "'common_expense_footnote3', 'common_expense_footnote4')")
                                    .arg(db::QuoteName(dbName))));
    std::array<QString, 4> pieces;
    while (rows.next()) {
        const QString name = rows.text("bucket_name");
        // The unnumbered name is piece 0 and the others are placed by their last digit, so
        // "common_expense_footnote3" becomes 3 - 1 = 2; the range check keeps any other digit out
        // of the array.
        const int piece = name == QLatin1String("common_expense_footnote") ? 0 : name.right(1).toInt() - 1;
        if (piece >= 0 && piece < 4)
            pieces[piece] = Text(rows.value("bucket_value"));
    }
    // The pieces are joined in order with no separator and escaped once as a whole.
    return JsonEscape(pieces[0] + pieces[1] + pieces[2] + pieces[3]);
}

// A slot of -1 means no ratio of that name was found. The rows come in id order and a slot is
// filled only while it is still -1, so of two ratios with the same lowered name the lower id wins.
QString AreaRatioColumns(const ExportTarget &target)
{
    std::array<qint64, 4> ids = {-1, -1, -1, -1};
    db::RowReader rows(db::Exec(target.estate,
                                QStringLiteral("SELECT kktg_leoszt_arany_id AS id, kktg_leoszt_arany_nev AS nev "
                                               "FROM kktg_leoszt_arany ORDER BY kktg_leoszt_arany_id")));
    while (rows.next()) {
        const QString name = LowerAsciiLetters(Text(rows.value("nev")));
        for (size_t i = 0; i < kRatioNames.size(); ++i)
            if (ids[i] < 0 && name == QString::fromUtf8(kRatioNames[i]))
                ids[i] = rows.integer("id");
    }
    QStringList columns;
    for (size_t i = 0; i < kRatioAliases.size(); ++i) {
        const QString alias = QString::fromLatin1(kRatioAliases[i]);
        // A found ratio with id 7 gives "SUM(IF (albetet_leoszt_arany_leoszt_arany_id=7,
        // albetet_leoszt_arany_szam, 0)) AS tul_hany"; a missing one gives "0 AS fut_leg". In both
        // cases the alias stays present for ExportUnitsDocument to read.
        columns << (ids[i] < 0 ? QStringLiteral("0 AS ") + alias
                               : QStringLiteral("SUM(IF (albetet_leoszt_arany_leoszt_arany_id=%1, "
                                                "albetet_leoszt_arany_szam, 0)) AS %2")
                                     .arg(ids[i])
                                     .arg(alias));
    }
    return columns.join(QStringLiteral(", "));
}

// Each listed condominium also costs one EstateFootnote query, which uses its haz_section_nev as
// the schema to read. When currentOnly is set, the open condominium's id is bound as a parameter.
void ExportHazakDocument(const ExportTarget &target, bool currentOnly)
{
    QString sql = QStringLiteral("SELECT haz_id, haz_nev, haz_section_nev, haz_irsz, haz_varos, haz_cim, haz_ossz_m2, "
                                 "haz_ossz_albetet, haz_last_webexport FROM hazak WHERE (haz_torolve IS NULL)");
    QVariantList values;
    if (currentOnly) {
        sql += QStringLiteral(" AND haz_id=?");
        values << target.estateId;
    }
    sql += QStringLiteral(" ORDER BY haz_id");
    db::RowReader rows(db::Exec(target.common, sql, values));
    JsonItems items;
    while (rows.next()) {
        // The date is formatted only when the column is not NULL, and it is written as
        // single-quoted text inside the value.
        const QDateTime last = rows.dateTime("haz_last_webexport");
        items << JsonItem()
                     .add(u"haz_id", Text(rows.value("haz_id")))
                     .add(u"haz_nev", JsonEscapeLineBreaks(Text(rows.value("haz_nev"))))
                     .add(u"haz_irsz", JsonEscape(Text(rows.value("haz_irsz"))))
                     .add(u"haz_varos", JsonEscapeLineBreaks(Text(rows.value("haz_varos"))))
                     .add(u"haz_cim", JsonEscapeLineBreaks(Text(rows.value("haz_cim"))))
                     .add(u"haz_ossz_m2", TextOrNull(rows.value("haz_ossz_m2")))
                     .add(u"haz_ossz_albetet", TextOrNull(rows.value("haz_ossz_albetet")))
                     .add(u"last_webexport",
                          rows.value("haz_last_webexport").isNull() ? QStringLiteral("NULL")
                                                 : SingleQuoted(last.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))))
                     .add(u"message", EstateFootnote(target, Text(rows.value("haz_section_nev"))));
    }
    // The last argument is the message handed to the queue together with the document.
    target.queue(QStringLiteral("exp_haz"), QStringLiteral("hazak"), std::move(items),
                           QStringLiteral("Hibás haz export!"));
}

// The LEFT JOIN keeps units that have no ratio rows, and GROUP BY albetet_id folds each unit's
// ratio rows into one row of sums. alapterulet always sums ratio id 3, whatever that ratio's name
// is, while the other four columns come from AreaRatioColumns by name.
void ExportUnitsDocument(const ExportTarget &target)
{
    const QString id = QString::number(target.estateId);
    db::RowReader rows(db::Exec(target.estate,
                                QStringLiteral("SELECT albetet_id, albetet_nev, albetet_irsz, albetet_varos, albetet_cim, "
                                               "albetet_hrsz, SUM(IF (albetet_leoszt_arany_leoszt_arany_id=3, "
                                               "albetet_leoszt_arany_szam, 0)) AS m2, ")
                                    + AreaRatioColumns(target)
                                    + QStringLiteral(" FROM albetetek LEFT JOIN albetet_leoszt_arany "
                                                     "ON albetet_id=albetet_leoszt_arany.albetet_leoszt_arany_albetet_id "
                                                     "WHERE albetetek.albetet_torolve IS NULL GROUP BY albetet_id "
                                                     "ORDER BY albetet_id")));
    JsonItems items;
    while (rows.next()) {
        // Text turns NULL into "", so both a NULL and an empty lot number are written as "NULL";
        // any other lot number is single-quoted.
        const QString lot = Text(rows.value("albetet_hrsz"));
        items << JsonItem()
                     .add(u"haz_id", id)
                     .add(u"albetet_id", Text(rows.value("albetet_id")))
                     .add(u"albetet_nev", JsonEscapeLineBreaks(Text(rows.value("albetet_nev"))))
                     .add(u"albetet_irsz", JsonEscape(Text(rows.value("albetet_irsz"))))
                     .add(u"albetet_varos", JsonEscapeLineBreaks(Text(rows.value("albetet_varos"))))
                     .add(u"albetet_cim", JsonEscapeLineBreaks(Text(rows.value("albetet_cim"))))
                     .add(u"albetet_hrsz",
                          lot.isEmpty() ? QStringLiteral("NULL") : SingleQuoted(JsonEscapeLineBreaks(lot)))
                     .add(u"alapterulet", WholeOrNull(rows.value("m2")))
                     .add(u"alb_szam", WholeOrNull(rows.value("alb_szam")))
                     .add(u"tul_hany", WholeOrNull(rows.value("tul_hany")))
                     .add(u"fut_leg", WholeOrNull(rows.value("fut_leg")))
                     .add(u"nem_viz_alapt", WholeOrNull(rows.value("nem_viz_alapt")));
    }
    // The units document is queued without the debug check.
    target.queue(QStringLiteral("exp_es_") + id, QStringLiteral("albetetek"), std::move(items), QString());
}

// "a, ,b" is split into "a" and "b"; blank and empty names are dropped, and with none left no
// query is made. Every table name is bound as a parameter, and the schema is the open
// condominium's database.
QDateTime TablesLastUpdate(const ExportTarget &target, const QString &tableNames)
{
    QStringList names;
    for (const QString &name : tableNames.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            names << name.trimmed();
    if (names.isEmpty())
        return QDateTime();
    QVariantList values{target.estateDb};
    QStringList marks;
    for (const QString &name : names) {
        values << name;
        marks << QStringLiteral("TABLE_NAME=?");
    }
    const QVariant latest = db::Scalar(target.estate,
                                       QStringLiteral("SELECT MAX(UPDATE_TIME) FROM information_schema.tables "
                                                      "WHERE TABLE_SCHEMA=? AND (")
                                           + marks.join(QStringLiteral(" OR ")) + QLatin1Char(')'),
                                       values);
    // MAX over no recorded UPDATE_TIME is NULL, which gives the empty date-time.
    return latest.isNull() ? QDateTime() : latest.toDateTime();
}
