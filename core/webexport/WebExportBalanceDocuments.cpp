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
    return text.isEmpty() ? QStringLiteral("NULL") : SingleQuoted(text);
}

} // namespace

void ExportCommonCostItemsDocument(const ExportTarget &target, const QList<CommonCostItemRow> &rows)
{
    const QString id = QString::number(target.estateId);
    JsonItems items;
    for (const CommonCostItemRow &row : rows)
        items << JsonItem()
                     .add(QStringLiteral("haz_id"), id)
                     .add(QStringLiteral("albetet_id"), NumberView(row.unitId).view())
                     .add(QStringLiteral("nev"), row.name.isEmpty() ? QStringLiteral("Nincs adat") : JsonEscape(row.name))
                     .add(QStringLiteral("osszeg"), AmountView(row.amount).view())
                     .add(QStringLiteral("datum"), webexport::DateView(row.from).view());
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
    return ItemsInRuns(rows.size(), [&id, &rows, firstNumber](qsizetype first, qsizetype last) {
        JsonItems items;
        items.reserve(last - first);
        for (qsizetype number = first; number < last; ++number) {
            const BalanceHistoryRow &row = rows[number];
            items << JsonItem()
                         .add(QStringLiteral("id"), NumberView(firstNumber + number).view())
                         .add(QStringLiteral("haz_id"), id)
                         .add(QStringLiteral("albetet_id"), NumberView(row.unitId).view())
                         .add(QStringLiteral("datum"), webexport::DateView(row.date).view())
                         .addEscaped(QStringLiteral("partner"), row.partner)
                         .addEscaped(QStringLiteral("jogcim"), row.title)
                         .add(QStringLiteral("kotelez"), AmountView(row.charge).view())
                         .add(QStringLiteral("befizet"), AmountView(row.payment).view())
                         .add(QStringLiteral("egyenleg"), AmountView(row.balance).view())
                         .add(QStringLiteral("jogcim_id"), NumberView(row.titleId).view());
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
    for (const OwnerRow &row : rows) {
        JsonItem item;
        item.add(QStringLiteral("haz_id"), id)
            .add(QStringLiteral("tulaj_id"), QuotedOrNull(row.partnerId))
            .add(QStringLiteral("albetet_id"), webexport::NumberText(row.unitId))
            .addEscaped(QStringLiteral("tulaj_nev"), row.name)
            .add(QStringLiteral("tulaj_tel"), QuotedOrNull(JsonEscape(row.phone)))
            .add(QStringLiteral("tulaj_email"), QuotedOrNull(JsonEscape(row.email)))
            .add(QStringLiteral("tulaj_hanyad"), row.share.toString())
            .add(QStringLiteral("fiz_hanyad"), row.payShare.toString())
            .add(QStringLiteral("ervkezd"), webexport::DateView(row.from).view())
            .add(QStringLiteral("ervvege"), webexport::DateView(row.to).view());
        if (row.hasMailingAddress)
            item.addEscaped(QStringLiteral("irsz"), row.zip)
                .addEscaped(QStringLiteral("varos"), row.city)
                .addEscaped(QStringLiteral("cim"), row.street);
        if (!row.defaultTitleId.isEmpty())
            item.addEscaped(QStringLiteral("jogcim"), row.defaultTitleId);
        items << item;
    }
    target.queue(QStringLiteral("exp_ow_") + id, QStringLiteral("tulajok"), std::move(items),
                           QStringLiteral("Hibás tulajdonos export! Haz_id: ") + id);
}

void ExportYearSummaryDocument(const ExportTarget &target, const QList<YearSummaryRow> &rows)
{
    const QString id = QString::number(target.estateId);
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
    item.add(QStringLiteral("id"), NumberView(number).view())
        .add(QStringLiteral("haz_id"), estateId)
        .add(QStringLiteral("albetet_id"), NumberView(row.unitId).view())
        .add(QStringLiteral("datum"), webexport::DateView(row.to).view())
        .addEscaped(QStringLiteral("albetet_nev"), row.unitName)
        .addEscaped(QStringLiteral("albetet_tulaj"), row.owners)
        .add(QStringLiteral("nyito"), AmountView(row.opening).view())
        .add(QStringLiteral("terheles"), AmountView(row.charges).view())
        .add(QStringLiteral("jovairas"), AmountView(row.credits).view())
        .add(QStringLiteral("egyenleg"), AmountView(row.closing).view());
    return item;
}

void QueueYearSummaryDocument(const ExportTarget &target, JsonItems items)
{
    const QString id = QString::number(target.estateId);
    target.queue(QStringLiteral("exp_sum2_") + id, QStringLiteral("sum2"), std::move(items),
                 QStringLiteral("Hibás sum export! Haz_id: ") + id);
}
