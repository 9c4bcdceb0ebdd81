/*
 * Turns the balance run's rows into JSON items and hands each document to target.queue under its
 * name, array and debug message. Fields are added in a fixed order, with numbers, amounts and
 * dates written through their views, and texts through JsonEscape or addEscaped. The balance
 * history and the year summary are built through ItemsInRuns. It calls a lambda with half-open
 * ranges first..last of row positions. Each item's "id" is computed from its position, not from a
 * running counter, so every range can be written on its own. The Export functions build and queue
 * in one call; the Items, Item and Queue functions split those steps.
 */
#include "core/webexport/WebExportBalanceDocuments.h"

#include "core/db/SqlLiterals.h"
#include "core/db/Db.h"
#include "core/webexport/WebExportFields.h"
#include "core/webexport/WebExportJson.h"

using webexport::AmountView;
using webexport::NumberView;

namespace {

QString QuotedOrNull(const QString &text)
{
    // An empty text becomes the bare word NULL; any other text is sent quoted.
    return text.isEmpty() ? QStringLiteral("NULL") : SingleQuoted(text);
}

} // namespace

void ExportCommonCostItemsDocument(const ExportTarget &target, const QList<CommonCostItemRow> &rows)
{
    // The same text serves as the haz_id value and as the suffix of the document name and the
    // debug message: estateId 17 gives "exp_ce_17".
    const QString id = QString::number(target.estateId);
    JsonItems items;
    for (const CommonCostItemRow &row : rows)
        items << JsonItem()
                     .add(u"haz_id", id)
                     .add(u"albetet_id", NumberView(row.unitId).view())
                     .add(u"nev", row.name.isEmpty() ? QStringLiteral("Nincs adat") : JsonEscape(row.name))
                     .add(u"osszeg", AmountView(row.amount).view())
                     .add(u"datum", webexport::DateView(row.from).view());
    target.queue(QStringLiteral("exp_ce_") + id, QStringLiteral("kktg"), std::move(items),
                           QStringLiteral("Hibás kktg export! Haz_id: ") + id);
}

void ExportBalanceHistoryDocument(const ExportTarget &target, const QList<BalanceHistoryRow> &rows)
{
    QueueBalanceHistoryDocument(target, BalanceHistoryItems(target.estateId, rows));
}

JsonItems BalanceHistoryItems(qint64 estateId, const QList<BalanceHistoryRow> &rows, qint64 firstNumber)
{
    const QString id = QString::number(estateId);
    // Each range builds its own list, reserved to exactly last - first items.
    return ItemsInRuns(rows.size(), [&id, &rows, firstNumber](qsizetype first, qsizetype last) {
        JsonItems items;
        items.reserve(last - first);
        for (qsizetype number = first; number < last; ++number) {
            const BalanceHistoryRow &row = rows[number];
            // The id is firstNumber plus the row's position: with firstNumber 100 and three rows
            // the ids are 100, 101 and 102. Parts number on without gaps when each part's
            // firstNumber is the count of rows before it.
            items << JsonItem()
                         .add(u"id", NumberView(firstNumber + number).view())
                         .add(u"haz_id", id)
                         .add(u"albetet_id", NumberView(row.unitId).view())
                         .add(u"datum", webexport::DateView(row.date).view())
                         .addEscaped(u"partner", row.partner)
                         .addEscaped(u"jogcim", row.title)
                         .add(u"kotelez", AmountView(row.charge).view())
                         .add(u"befizet", AmountView(row.payment).view())
                         .add(u"egyenleg", AmountView(row.balance).view())
                         .add(u"jogcim_id", NumberView(row.titleId).view());
        }
        return items;
    });
}

void QueueBalanceHistoryDocument(const ExportTarget &target, JsonItems items)
{
    const QString id = QString::number(target.estateId);
    target.queue(QStringLiteral("exp_cf_") + id, QStringLiteral("egyenleg"), std::move(items),
                           QStringLiteral("Hibás cashflow export! Haz_id: ") + id);
}

void ExportOwnersDocument(const ExportTarget &target, const QList<OwnerRow> &rows)
{
    const QString id = QString::number(target.estateId);
    JsonItems items;
    // An item has 10 fields, 13 with a mailing address, and one more with a default title.
    for (const OwnerRow &row : rows) {
        JsonItem item;
        item.add(u"haz_id", id)
            .add(u"tulaj_id", QuotedOrNull(row.partnerId))
            .add(u"albetet_id", webexport::NumberText(row.unitId))
            .addEscaped(u"tulaj_nev", row.name)
            .add(u"tulaj_tel", QuotedOrNull(JsonEscape(row.phone)))
            .add(u"tulaj_email", QuotedOrNull(JsonEscape(row.email)))
            .add(u"tulaj_hanyad", row.share.toString())
            .add(u"fiz_hanyad", row.payShare.toString())
            .add(u"ervkezd", webexport::DateView(row.from).view())
            .add(u"ervvege", webexport::DateView(row.to).view());
        if (row.hasMailingAddress)
            item.addEscaped(u"irsz", row.zip)
                .addEscaped(u"varos", row.city)
                .addEscaped(u"cim", row.street);
        if (!row.defaultTitleId.isEmpty())
            item.addEscaped(u"jogcim", row.defaultTitleId);
        items << item;
    }
    target.queue(QStringLiteral("exp_ow_") + id, QStringLiteral("tulajok"), std::move(items),
                           QStringLiteral("Hibás tulajdonos export! Haz_id: ") + id);
}

void ExportYearSummaryDocument(const ExportTarget &target, const QList<YearSummaryRow> &rows)
{
    const QString id = QString::number(target.estateId);
    // No first number is passed here, so the ids run from 0 over all rows.
    QueueYearSummaryDocument(target, ItemsInRuns(rows.size(), [&id, &rows](qsizetype first, qsizetype last) {
                                 JsonItems items;
                                 items.reserve(last - first);
                                 for (qsizetype number = first; number < last; ++number)
                                     items << YearSummaryItem(id, number, rows[number]);
                                 return items;
                             }));
}

JsonItem YearSummaryItem(const QString &estateId, qint64 number, const YearSummaryRow &row)
{
    JsonItem item;
    // The caller's number is written as given, with no check against other items.
    item.add(u"id", NumberView(number).view())
        .add(u"haz_id", estateId)
        .add(u"albetet_id", NumberView(row.unitId).view())
        .add(u"datum", webexport::DateView(row.to).view())
        .addEscaped(u"albetet_nev", row.unitName)
        .addEscaped(u"albetet_tulaj", row.owners)
        .add(u"nyito", AmountView(row.opening).view())
        .add(u"terheles", AmountView(row.charges).view())
        .add(u"jovairas", AmountView(row.credits).view())
        .add(u"egyenleg", AmountView(row.closing).view());
    return item;
}

void QueueYearSummaryDocument(const ExportTarget &target, JsonItems items)
{
    const QString id = QString::number(target.estateId);
    target.queue(QStringLiteral("exp_sum2_") + id, QStringLiteral("sum2"), std::move(items),
                 QStringLiteral("Hibás sum export! Haz_id: ") + id);
}
