// The documents of the open condominium's books: ledger titles, money accounts,
// standing proxies, money movements and resolutions.
#include "core/WebExportDocuments.h"

#include "core/DataModule.h"
#include "core/HttpsPost.h"
#include "core/SqlLiterals.h"
#include "core/TextUtils.h"
#include "core/WebExport.h"
#include "core/WebExportFields.h"
#include "core/WebExportJson.h"

#include <QHash>

using namespace webexport;

namespace {

// Items of the naplo document start here; earlier ones count in the accounts' opening balances.
const QDate kFirstExportedDay(2014, 1, 1);

// The open condominium's id as text; every item and document name in this file carries it.
QString IdText(const TdmPartner &dm)
{
    return QString::number(dm.CurrentEstateId);
}

QSqlDatabase Estate(const TdmPartner &dm)
{
    return dm.connection(TdmPartner::dbEstate);
}

// The day the program started, the last day of the naplo document.
QDate StartupDate(const TdmPartner &dm)
{
    // Text in the form yyyy.MM.dd. is used when it parses; otherwise the date part of StartTime is
    // used.
    const QDate date = QDate::fromString(dm.StartupDateText, QStringLiteral("yyyy.MM.dd."));
    return date.isValid() ? date : dm.StartTime.date();
}

} // namespace

// Builds one JSON item per ledger title, in id order. The items are queued as the jogcim document
// under exp_jogcim_ plus the condominium id, together with an error text.
void ExportJogcimDocument(TdmPartner &dm)
{
    const QString id = IdText(dm);
    QSqlQuery rows = db::Exec(Estate(dm), QStringLiteral(
        "SELECT jogcim_id, jogcim_szint, jogcim_eszintid, jogcim_sorrend, jogcim_nev, jogcim_csekkdij_datum, "
        "jogcim_csekkdij_1, jogcim_csekkdij_2, jogcim_csekkdij_nev FROM jogcim ORDER BY jogcim_id"));
    QStringList items;
    while (rows.next()) {
        JsonItem item;
        item.add(QStringLiteral("haz_id"), id)
            .add(QStringLiteral("jogcim_id"), Text(rows.value(0)))
            .add(QStringLiteral("szint"), Text(rows.value(1)))
            .add(QStringLiteral("eszint"), Text(rows.value(2)))
            .add(QStringLiteral("sorrend"), Text(rows.value(3)))
            .add(QStringLiteral("nev"), JsonEscape(Text(rows.value(4))));
        // The check fee goes only with the titles that have one.
        if (!rows.value(5).isNull()) {
            item.add(QStringLiteral("csekkdij_datum"), DotDate(rows.value(5)))
                .add(QStringLiteral("csekkdij_1"), JsonEscape(Text(rows.value(6))))
                .add(QStringLiteral("csekkdij_2"), JsonEscape(Text(rows.value(7))))
                .add(QStringLiteral("csekkdij_nev"), JsonEscape(Text(rows.value(8))));
        }
        items << item.text();
    }
    QueueWebExportDocument(dm, QStringLiteral("exp_jogcim_") + id, QStringLiteral("jogcim"), items,
                           QStringLiteral("Hibás jogcim export! Haz_id: ") + id);
}

// Sends each money account with its opening balance moved forward to kFirstExportedDay, because
// the naplo document carries only the items from that day on.
void ExportPenzeszkozDocument(TdmPartner &dm)
{
    const QString id = IdText(dm);
    const QSqlDatabase estate = Estate(dm);
    // What each account moved before the first exported day, stornoed vouchers left out.
    QHash<qint64, Decimal> before;
    // For each account, sums every item's amount times its multiplier over items dated before
    // kFirstExportedDay on vouchers without a storno. Items without an account are left out.
    QSqlQuery sums = db::Exec(estate, QStringLiteral(
        "SELECT pforgfej_penzeszkoz_id, SUM(pforgtet_osszeg*pforgtet_szorzo) FROM pforgtet "
        "LEFT JOIN pforgfej ON pforgtet_pforgfej_id=pforgfej_id "
        "WHERE pforgfej_storno IS NULL AND pforgtet_datum<? AND pforgfej_penzeszkoz_id IS NOT NULL "
        "GROUP BY pforgfej_penzeszkoz_id"), {kFirstExportedDay});
    while (sums.next())
        before.insert(sums.value(0).toLongLong(), Decimal::fromSql(sums.value(1)));

    QSqlQuery rows = db::Exec(estate, QStringLiteral("SELECT * FROM penzeszkozok ORDER BY penzeszkoz_id"));
    QStringList items;
    while (rows.next()) {
        const qint64 account = Field(rows, "penzeszkoz_id").toLongLong();
        // An account with no earlier items is missing from before, and QHash::value then gives a
        // default Decimal, which is zero. Example: a stored opening of 1000 and earlier items
        // summing to 250 give 1250.
        const Decimal opening = Decimal::fromSql(Field(rows, "penzeszkoz_nyito")) + before.value(account);
        items << JsonItem()
                     .add(QStringLiteral("haz_id"), id)
                     .add(QStringLiteral("penzeszkoz_id"), QString::number(account))
                     .add(QStringLiteral("penzeszkoz_nev"),
                          JsonEscape(EscapeQuotesAndNewlines(Text(Field(rows, "penzeszkoz_nev")))))
                     .add(QStringLiteral("penzeszkoz_szla"), JsonEscape(Text(Field(rows, "penzeszkoz_szla"))))
                     .add(QStringLiteral("penzeszkoz_azonosito"),
                          JsonEscapeLineBreaks(Text(Field(rows, "penzeszkoz_azonosito"))))
                     .add(QStringLiteral("penzeszkoz_nyito"), opening.toString())
                     .text();
    }
    QueueWebExportDocument(dm, QStringLiteral("exp_pe_") + id, QStringLiteral("penzeszkoz"), items,
                           QStringLiteral("Hibás penzeszkozok export! Haz_id: ") + id);
}

// Sends the standing proxies that are not marked deleted, ordered by unit and then id. Each
// proxy's name, address, phone and e-mail come from the partner tables.
void ExportMeghatalmazottDocument(TdmPartner &dm)
{
    const QString id = IdText(dm);
    // The address joins postcode, city and street with spaces, and the phone is taken from
    // partner_kod. A partner with several partner_cimek rows yields one item per address.
    QSqlQuery rows = db::Exec(Estate(dm), QStringLiteral(
        "SELECT meghatalmazott.*, partner_nev, "
        "concat(partner_cimek_irsz,' ',partner_cimek_varos,' ',partner_cimek_cim) as partner_cim, "
        "partner_kod as partner_tel, partner_email FROM meghatalmazott "
        "LEFT JOIN partner ON partner_id = meghatalmazott_partner_id "
        "LEFT JOIN partner_cimek ON partner_cimek_partner_id = meghatalmazott_partner_id "
        "WHERE meghatalmazott_torolve IS NULL ORDER BY meghatalmazott_albetet_id, meghatalmazott.id"));
    QStringList items;
    while (rows.next()) {
        const QString phone = JsonEscape(Text(Field(rows, "partner_tel")));
        // "mh_tel" twice: the service reads the second one.
        items << JsonItem()
                     .add(QStringLiteral("haz_id"), id)
                     .add(QStringLiteral("partner_id"), Text(Field(rows, "meghatalmazott_partner_id")))
                     .add(QStringLiteral("albetet_id"), Text(Field(rows, "meghatalmazott_albetet_id")))
                     .add(QStringLiteral("mh_nev"), JsonEscape(RemoveDoubleQuotes(Text(Field(rows, "partner_nev")))))
                     .add(QStringLiteral("mh_cim"), JsonEscape(RemoveDoubleQuotes(Text(Field(rows, "partner_cim")))))
                     .add(QStringLiteral("mh_tel"), phone)
                     .add(QStringLiteral("mh_email"), JsonEscape(Text(Field(rows, "partner_email"))))
                     .add(QStringLiteral("mh_tel"), phone)
                     .add(QStringLiteral("ervkezd"), DotDate(Field(rows, "meghatalmazott_ervkezd")))
                     .add(QStringLiteral("ervvege"), DotDate(Field(rows, "meghatalmazott_ervvege")))
                     .text();
    }
    QueueWebExportDocument(dm, QStringLiteral("exp_me_") + id, QStringLiteral("meghatalmazottak"), items,
                           QStringLiteral("Hibás meghatalmazottak export! Haz_id: ") + id);
}

// Sends the money movements from kFirstExportedDay to the startup date, both days included. Items
// or vouchers with a storno are left out, and the rest are ordered by account, date and item id.
void ExportNaploDocument(TdmPartner &dm)
{
    const QString id = IdText(dm);
    // Amount and multiplier are cast to text on the server, so Amount receives their exact decimal
    // digits.
    QSqlQuery rows = db::Exec(Estate(dm), QStringLiteral(
        "SELECT pforgtet_jogcim_id, pforgtet_albetet_id, pforgtet_datum, CAST(pforgtet_osszeg AS CHAR), "
        "CAST(pforgtet_szorzo AS CHAR), "
        "pforgfej_penzeszkoz_id, pforgfej_bsz, pforgfej_ebsz, partner_nev, pforgtet_bankszla, albetet_nev, "
        "pforgtet_megjegyzes FROM pforgtet "
        "LEFT JOIN pforgfej ON pforgtet_pforgfej_id=pforgfej_id "
        "LEFT JOIN partner ON pforgtet_partner_id=partner_id "
        "LEFT JOIN albetetek ON pforgtet_albetet_id=albetet_id "
        "WHERE pforgfej_storno IS NULL AND pforgtet_storno IS NULL AND pforgtet_datum>=? AND pforgtet_datum<=? "
        "ORDER BY pforgfej_penzeszkoz_id, pforgtet_datum, pforgtet.id"),
        {kFirstExportedDay, StartupDate(dm)});
    QStringList items;
    // The item id is a running number from 0 over this export, not the table's id, so it shifts
    // when earlier items change.
    for (qint64 number = 0; rows.next(); ++number) {
        // Each exported item must belong to an account; an item without one throws WebExportError
        // before the document is queued.
        if (rows.value(5).isNull())
            throw WebExportError(QStringLiteral("Belső hiba: 89005!"));
        // A missing unit is sent as -1 and a missing title as the word NULL.
        const QString unit = rows.value(1).isNull() ? QStringLiteral("-1") : Text(rows.value(1));
        const QString title = rows.value(0).isNull() ? QStringLiteral("NULL") : Text(rows.value(0));
        const QString date = DotDate(rows.value(2));
        // The date is sent both as date and as datetime. The partner name, bank account, unit name
        // and remark are cut to their first 30 characters before escaping.
        items << JsonItem()
                     .add(QStringLiteral("id"), QString::number(number))
                     .add(QStringLiteral("haz_id"), id)
                     .add(QStringLiteral("albetet_id"), unit)
                     .add(QStringLiteral("jogcim_id"), title)
                     .add(QStringLiteral("date"), date)
                     .add(QStringLiteral("osszeg"), Amount(rows.value(3)))
                     .add(QStringLiteral("szorzo"), Amount(rows.value(4)))
                     .add(QStringLiteral("penzeszkoz_id"), Text(rows.value(5)))
                     .add(QStringLiteral("bsz"), JsonEscape(Text(rows.value(6))))
                     .add(QStringLiteral("ebsz"), JsonEscape(Text(rows.value(7))))
                     .add(QStringLiteral("partner_nev"), JsonEscape(Text(rows.value(8)).left(30)))
                     .add(QStringLiteral("datetime"), date)
                     .add(QStringLiteral("bszsz"), JsonEscape(Text(rows.value(9)).left(30)))
                     .add(QStringLiteral("alb"), JsonEscape(Text(rows.value(10)).left(30)))
                     .add(QStringLiteral("megj"), JsonEscape(Text(rows.value(11)).left(30)))
                     .text();
    }
    QueueWebExportDocument(dm, QStringLiteral("exp_naplo_") + id, QStringLiteral("naplo"), items,
                           QStringLiteral("Hibás naplo export! Haz_id: ") + id);
}

// Sends the resolutions that are not marked deleted, ordered by meeting time and then id. The text
// fields are wrapped by SingleQuoted, and the optional ones are passed through SqlTextOrNull.
void ExportHatarozatDocument(TdmPartner &dm)
{
    const QString id = IdText(dm);
    QSqlQuery rows = db::Exec(Estate(dm), QStringLiteral(
        "SELECT * FROM hatarozat WHERE hatarozat_torolve IS NULL ORDER BY kozgyules_idopontja, id"));
    QStringList items;
    while (rows.next()) {
        items << JsonItem()
                     .add(QStringLiteral("haz_id"), id)
                     .add(QStringLiteral("nev"), SingleQuoted(JsonEscape(Text(Field(rows, "hatarozat_nev")))))
                     .add(QStringLiteral("erv_kezd"), DotDate(Field(rows, "hatarozat_erv_kezd")))
                     .add(QStringLiteral("kozgyules"), DotDate(Field(rows, "kozgyules_idopontja")))
                     .add(QStringLiteral("szam"),
                          SqlTextOrNull(SingleQuoted(JsonEscapeLineBreaks(Text(Field(rows, "hatarozat_szama"))))))
                     .add(QStringLiteral("vegrehajtas"), SingleQuoted(JsonEscapeLineBreaks(Text(Field(rows, "vegrehajtas")))))
                     .add(QStringLiteral("szoveg"), SingleQuoted(JsonEscape(Text(Field(rows, "hatarozat_szoveg")))))
                     .add(QStringLiteral("jelenlevok"), SqlTextOrNull(Text(Field(rows, "jelenlevok"))))
                     .add(QStringLiteral("jelenlevok_igen"), SqlTextOrNull(Text(Field(rows, "jelenlevok_igen"))))
                     .add(QStringLiteral("jelenlevok_nem"), SqlTextOrNull(Text(Field(rows, "jelenlevok_nem"))))
                     .add(QStringLiteral("jelenlevok_tart"), SqlTextOrNull(Text(Field(rows, "jelenlevok_tartozkodott"))))
                     .text();
    }
    QueueWebExportDocument(dm, QStringLiteral("exp_hat_") + id, QStringLiteral("hatarozat"), items,
                           QStringLiteral("Hibás hatarozatok export! Haz_id: ") + id);
}
