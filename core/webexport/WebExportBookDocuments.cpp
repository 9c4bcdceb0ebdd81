// The documents of the open condominium's books: ledger titles, money accounts,
// standing proxies, money movements and resolutions.
#include "core/webexport/WebExportDocuments.h"

#include "core/db/RowReader.h"
#include "core/webexport/HttpsPost.h"
#include "core/webexport/MoneyItems.h"
#include "core/db/SqlLiterals.h"
#include "core/text/TextUtils.h"
#include "core/db/Db.h"
#include "core/webexport/WebExportFields.h"
#include "core/webexport/WebExportJson.h"

#include <QHash>

#include <memory>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace webexport;

namespace {

// Items of the naplo document start here; earlier ones count in the accounts' opening balances.
const QDate kFirstExportedDay(2014, 1, 1);

// An identifier read from an INT column: a QVariant holding an int gives it without the
// general conversion that toLongLong() goes through.
qint64 IdOf(const QVariant &value)
{
    return value.typeId() == QMetaType::Int ? *static_cast<const int *>(value.constData()) : value.toLongLong();
}

QString IdText(const ExportTarget &target)
{
    return QString::number(target.estateId);
}

} // namespace

void ExportJogcimDocument(const ExportTarget &target)
{
    const QString id = IdText(target);
    db::RowReader rows(db::Exec(target.estate, QStringLiteral(
        "SELECT jogcim_id, jogcim_szint, jogcim_eszintid, jogcim_sorrend, jogcim_nev, jogcim_csekkdij_datum, "
        "jogcim_csekkdij_1, jogcim_csekkdij_2, jogcim_csekkdij_nev FROM jogcim ORDER BY jogcim_id")));
    JsonItems items;
    while (rows.next()) {
        JsonItem item;
        item.add(u"haz_id", id)
            .add(u"jogcim_id", Text(rows.value("jogcim_id")))
            .add(u"szint", Text(rows.value("jogcim_szint")))
            .add(u"eszint", Text(rows.value("jogcim_eszintid")))
            .add(u"sorrend", Text(rows.value("jogcim_sorrend")))
            .add(u"nev", JsonEscape(Text(rows.value("jogcim_nev"))));
        // The check fee goes only with the titles that have one.
        if (!rows.value("jogcim_csekkdij_datum").isNull()) {
            item.add(u"csekkdij_datum", DotDate(rows.value("jogcim_csekkdij_datum")))
                .add(u"csekkdij_1", JsonEscape(Text(rows.value("jogcim_csekkdij_1"))))
                .add(u"csekkdij_2", JsonEscape(Text(rows.value("jogcim_csekkdij_2"))))
                .add(u"csekkdij_nev", JsonEscape(Text(rows.value("jogcim_csekkdij_nev"))));
        }
        items << item;
    }
    target.queue(QStringLiteral("exp_jogcim_") + id, QStringLiteral("jogcim"), std::move(items),
                           QStringLiteral("Hibás jogcim export! Haz_id: ") + id);
}

namespace {

// What each account moved before the first exported day, stornoed vouchers left out, in
// fillér: the items are added up here by their vouchers' accounts (the server's join and
// grouping of every item costs several times more than reading the items).
QHash<qint64, qint64> FillerBeforeFirstDay(const QSqlDatabase &estate, const std::function<void(
                                               const std::function<void(qint64 head, qint64 filler)> &)> &itemsBefore)
{
    QHash<qint64, qint64> accountOf; // by voucher, for the vouchers that stand and have an account
    db::RowReader heads(db::Exec(estate, QStringLiteral(
        "SELECT pforgfej_id, pforgfej_penzeszkoz_id FROM pforgfej "
        "WHERE pforgfej_storno IS NULL AND pforgfej_penzeszkoz_id IS NOT NULL AND ? = 1"), {1}));
    const int headAt = heads.index("pforgfej_id"), accountAt = heads.index("pforgfej_penzeszkoz_id");
    while (heads.next())
        accountOf.insert(IdOf(heads.query().value(headAt)), IdOf(heads.query().value(accountAt)));
    QHash<qint64, qint64> fillerBefore;
    itemsBefore([&](qint64 head, qint64 filler) {
        const auto account = accountOf.constFind(head);
        if (account != accountOf.cend())
            fillerBefore[*account] += filler;
    });
    return fillerBefore;
}

void QueuePenzeszkozDocument(const ExportTarget &target, const QHash<qint64, qint64> &fillerBefore)
{
    const QString id = IdText(target);
    const QSqlDatabase estate = target.estate;
    QHash<qint64, Decimal> before;
    for (auto sum = fillerBefore.cbegin(); sum != fillerBefore.cend(); ++sum)
        before.insert(sum.key(), Decimal::fromFiller(sum.value()));

    db::RowReader rows(db::Exec(estate, QStringLiteral("SELECT * FROM penzeszkozok ORDER BY penzeszkoz_id")));
    JsonItems items;
    while (rows.next()) {
        const qint64 account = rows.value("penzeszkoz_id").toLongLong();
        const Decimal opening = Decimal::fromSql(rows.value("penzeszkoz_nyito")) + before.value(account);
        items << JsonItem()
                     .add(u"haz_id", id)
                     .add(u"penzeszkoz_id", QString::number(account))
                     .add(u"penzeszkoz_nev",
                          JsonEscape(EscapeQuotesAndNewlines(Text(rows.value("penzeszkoz_nev")))))
                     .add(u"penzeszkoz_szla", JsonEscape(Text(rows.value("penzeszkoz_szla"))))
                     .add(u"penzeszkoz_azonosito",
                          JsonEscapeLineBreaks(Text(rows.value("penzeszkoz_azonosito"))))
                     .add(u"penzeszkoz_nyito", opening.toString());
    }
    target.queue(QStringLiteral("exp_pe_") + id, QStringLiteral("penzeszkoz"), std::move(items),
                           QStringLiteral("Hibás penzeszkozok export! Haz_id: ") + id);
}

} // namespace

void ExportPenzeszkozDocument(const ExportTarget &target)
{
    const QSqlDatabase estate = target.estate;
    QueuePenzeszkozDocument(target, FillerBeforeFirstDay(estate, [&estate](const auto &add) {
        db::RowReader earlier(db::Exec(estate, QStringLiteral(
            "SELECT pforgtet_pforgfej_id, CAST(pforgtet_osszeg * pforgtet_szorzo * 100 AS SIGNED) AS filler FROM pforgtet "
            "WHERE pforgtet_datum < ? AND pforgtet_pforgfej_id IS NOT NULL"), {kFirstExportedDay}));
        const int headAt = earlier.index("pforgtet_pforgfej_id"), fillerAt = earlier.index("filler");
        while (earlier.next())
            add(IdOf(earlier.query().value(headAt)), earlier.query().value(fillerAt).toLongLong());
    }));
}

void ExportPenzeszkozDocument(const ExportTarget &target, const QList<MoneyItem> &items)
{
    QueuePenzeszkozDocument(target, FillerBeforeFirstDay(target.estate, [&items](const auto &add) {
        for (const MoneyItem &item : items)
            if (item.head != kNoId && item.date.isValid() && item.date < kFirstExportedDay)
                add(item.head, item.filler * item.multiplier);
    }));
}

void ExportMeghatalmazottDocument(const ExportTarget &target)
{
    const QString id = IdText(target);
    db::RowReader rows(db::Exec(target.estate, QStringLiteral(
        "SELECT meghatalmazott.*, partner_nev, "
        "concat(partner_cimek_irsz,' ',partner_cimek_varos,' ',partner_cimek_cim) as partner_cim, "
        "partner_kod as partner_tel, partner_email FROM meghatalmazott "
        "LEFT JOIN partner ON partner_id = meghatalmazott_partner_id "
        "LEFT JOIN partner_cimek ON partner_cimek_partner_id = meghatalmazott_partner_id "
        "WHERE meghatalmazott_torolve IS NULL ORDER BY meghatalmazott_albetet_id, meghatalmazott.id")));
    JsonItems items;
    while (rows.next()) {
        const QString phone = JsonEscape(Text(rows.value("partner_tel")));
        // "mh_tel" twice: the service reads the second one.
        items << JsonItem()
                     .add(u"haz_id", id)
                     .add(u"partner_id", Text(rows.value("meghatalmazott_partner_id")))
                     .add(u"albetet_id", Text(rows.value("meghatalmazott_albetet_id")))
                     .add(u"mh_nev", JsonEscape(RemoveDoubleQuotes(Text(rows.value("partner_nev")))))
                     .add(u"mh_cim", JsonEscape(RemoveDoubleQuotes(Text(rows.value("partner_cim")))))
                     .add(u"mh_tel", phone)
                     .add(u"mh_email", JsonEscape(Text(rows.value("partner_email"))))
                     .add(u"mh_tel", phone)
                     .add(u"ervkezd", DotDate(rows.value("meghatalmazott_ervkezd")))
                     .add(u"ervvege", DotDate(rows.value("meghatalmazott_ervvege")));
    }
    target.queue(QStringLiteral("exp_me_") + id, QStringLiteral("meghatalmazottak"), std::move(items),
                           QStringLiteral("Hibás meghatalmazottak export! Haz_id: ") + id);
}

namespace {

// What the journal's items are written from: the money-movement items with the vouchers'
// heads, the partners' and the units' names read once into maps, and the items of the
// journal, to be ordered by money account, date and id (joining and sorting every item on
// the server costs more than reading them). Nothing of it refers to the database, so the items
// can be written on another thread.
struct NaploInput {
    struct Head {
        QVariant account;
        QString number, ownNumber; // bsz, ebsz
        bool cancelled = false;
    };
    struct Key {
        qint64 account;
        QDate date;
        qint64 id;
        const MoneyItem *item;
        const Head *head;
    };
    QString id;
    QDate lastDay;
    QList<MoneyItem> moneyItems;
    QHash<qint64, Head> heads;
    QHash<qint64, QString> partners, units;
    const Head noHead;
    std::vector<Key> order;
};

// What the journal reads of the database besides the items.
std::unique_ptr<NaploInput> ReadNaploInput(const ExportTarget &target, const QList<MoneyItem> &moneyItems)
{
    auto input = std::make_unique<NaploInput>();
    input->id = IdText(target);
    input->moneyItems = moneyItems;
    input->lastDay = target.startupDate;
    const QSqlDatabase estate = target.estate;
    db::RowReader headRead(db::Exec(estate, QStringLiteral(
        "SELECT pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_bsz, pforgfej_ebsz, pforgfej_storno IS NOT NULL AS cancelled "
        "FROM pforgfej")));
    const int idAt = headRead.index("pforgfej_id"), accountAt = headRead.index("pforgfej_penzeszkoz_id"),
              numberAt = headRead.index("pforgfej_bsz"), ownNumberAt = headRead.index("pforgfej_ebsz"),
              cancelledAt = headRead.index("cancelled");
    QSqlQuery &headRows = headRead.query();
    while (headRows.next())
        input->heads.insert(headRows.value(idAt).toLongLong(),
                            NaploInput::Head{headRows.value(accountAt), JsonEscape(Text(headRows.value(numberAt))),
                                             JsonEscape(Text(headRows.value(ownNumberAt))),
                                             headRows.value(cancelledAt).toBool()});
    // `sql` reads an `id` and a `name`.
    auto namesOf = [&estate](const QString &sql) {
        QHash<qint64, QString> names;
        db::RowReader rows(db::Exec(estate, sql));
        while (rows.next())
            names.insert(rows.integer("id"), JsonEscape(Text(rows.value("name")).left(30)));
        return names;
    };
    input->partners = namesOf(QStringLiteral("SELECT partner_id AS id, partner_nev AS name FROM partner"));
    input->units = namesOf(QStringLiteral("SELECT albetet_id AS id, albetet_nev AS name FROM albetetek"));
    return input;
}

// The journal takes the items that are not cancelled and are dated from the first exported
// day to the day the program started (the items may hold others), ordered by money account,
// date and id. An item of a voucher without a money account throws "Belső hiba: 89005!".
void OrderNaploItems(NaploInput &input)
{
    std::vector<NaploInput::Key> &order = input.order;
    order.reserve(size_t(input.moneyItems.size()));
    for (const MoneyItem &item : std::as_const(input.moneyItems)) {
        if (item.cancelled || !item.date.isValid() || item.date < kFirstExportedDay || item.date > input.lastDay)
            continue;
        const auto head = item.head == kNoId ? input.heads.cend() : input.heads.constFind(item.head);
        const NaploInput::Head &h = head == input.heads.cend() ? input.noHead : *head;
        if (h.cancelled)
            continue;
        if (h.account.isNull())
            throw WebExportError(QStringLiteral("Belső hiba: 89005!"));
        order.push_back(NaploInput::Key{IdOf(h.account), item.date, item.id, &item, &h});
    }
    // The items come mostly in id order, so in long runs already ordered by account and date,
    // which a merge sort goes through in less time than std::sort. The ids are unique: the order
    // is the same.
    std::stable_sort(order.begin(), order.end(), [](const NaploInput::Key &a, const NaploInput::Key &b) {
        return std::tie(a.account, a.date, a.id) < std::tie(b.account, b.date, b.id);
    });
}

// The items in their order (OrderNaploItems), each item's text written straight from its
// fields. Once the items are ordered, an item's running number is its place, so runs of them
// are written side by side.
JsonItems NaploItems(NaploInput &input)
{
    OrderNaploItems(input);
    // A name of the maps without a copy of it; empty for none.
    auto nameOf = [](const QHash<qint64, QString> &names, qint64 id) {
        const auto found = id == kNoId ? names.cend() : names.constFind(id);
        return found == names.cend() ? QStringView() : QStringView(*found);
    };
    const NaploInput &in = input;
    return ItemsInRuns(qsizetype(in.order.size()), [&in, nameOf](qsizetype first, qsizetype last) {
        JsonItems items;
        items.reserve(last - first);
        for (qsizetype number = first; number < last; ++number) {
            const NaploInput::Key &key = in.order[size_t(number)];
            const MoneyItem &item = *key.item;
            const DateView date(item.date);
            const bool unit = item.unit != kNoId;
            items << JsonItem()
                         .add(u"id", NumberView(number).view())
                         .add(u"haz_id", in.id)
                         .add(u"albetet_id", unit ? NumberView(item.unit).view() : u"-1")
                         .add(u"jogcim_id", item.title != kNoId ? NumberView(item.title).view() : u"NULL")
                         .add(u"date", date.view())
                         .add(u"osszeg", FillerView(item.filler).view())
                         .add(u"szorzo", NumberView(item.multiplier).view())
                         .add(u"penzeszkoz_id", NumberView(key.account).view())
                         .add(u"bsz", key.head->number)
                         .add(u"ebsz", key.head->ownNumber)
                         .add(u"partner_nev", nameOf(in.partners, item.partner))
                         .add(u"datetime", date.view())
                         .addEscaped(u"bszsz", QStringView(item.bankAccount).left(30))
                         .add(u"alb", nameOf(in.units, item.unit))
                         .addEscaped(u"megj", QStringView(item.remark).left(30));
        }
        return items;
    });
}

void QueueNaploDocument(const ExportTarget &target, const QString &id, JsonItems items)
{
    target.queue(QStringLiteral("exp_naplo_") + id, QStringLiteral("naplo"), std::move(items),
                 QStringLiteral("Hibás naplo export! Haz_id: ") + id);
}

} // namespace

void ExportNaploDocument(const ExportTarget &target)
{
    ExportNaploDocument(target, ReadMoneyItems(target.estate, kFirstExportedDay, target.startupDate));
}

void ExportNaploDocument(const ExportTarget &target, const QList<MoneyItem> &items)
{
    const std::unique_ptr<NaploInput> input = ReadNaploInput(target, items);
    QueueNaploDocument(target, input->id, NaploItems(*input));
}

void ExportHatarozatDocument(const ExportTarget &target)
{
    const QString id = IdText(target);
    db::RowReader rows(db::Exec(target.estate, QStringLiteral(
        "SELECT * FROM hatarozat WHERE hatarozat_torolve IS NULL ORDER BY kozgyules_idopontja, id")));
    JsonItems items;
    while (rows.next()) {
        items << JsonItem()
                     .add(u"haz_id", id)
                     .add(u"nev", SingleQuoted(JsonEscape(Text(rows.value("hatarozat_nev")))))
                     .add(u"erv_kezd", DotDate(rows.value("hatarozat_erv_kezd")))
                     .add(u"kozgyules", DotDate(rows.value("kozgyules_idopontja")))
                     .add(u"szam",
                          SqlTextOrNull(SingleQuoted(JsonEscapeLineBreaks(Text(rows.value("hatarozat_szama"))))))
                     .add(u"vegrehajtas", SingleQuoted(JsonEscapeLineBreaks(Text(rows.value("vegrehajtas")))))
                     .add(u"szoveg", SingleQuoted(JsonEscape(Text(rows.value("hatarozat_szoveg")))))
                     .add(u"jelenlevok", SqlTextOrNull(Text(rows.value("jelenlevok"))))
                     .add(u"jelenlevok_igen", SqlTextOrNull(Text(rows.value("jelenlevok_igen"))))
                     .add(u"jelenlevok_nem", SqlTextOrNull(Text(rows.value("jelenlevok_nem"))))
                     .add(u"jelenlevok_tart", SqlTextOrNull(Text(rows.value("jelenlevok_tartozkodott"))));
    }
    target.queue(QStringLiteral("exp_hat_") + id, QStringLiteral("hatarozat"), std::move(items),
                           QStringLiteral("Hibás hatarozatok export! Haz_id: ") + id);
}
