/*
 * Records, loads, finds and cancels the cash vouchers of an account, and derives the figures
 * around them: line sums, the balance before a voucher, the closing balance and a default voucher
 * date. RecordCashVoucher runs CheckCashVoucher on facts loaded at the current time, stores the
 * chosen cashier as an estate parameter, and then writes one header row in pforgfej, one pforgtet
 * row per line and one kozoskoltseg row per charge. Item amounts are stored as entered, with the
 * multiplier from VoucherMultiplier beside them, so balances are sums of amount times multiplier.
 * StornoCashVoucher sets every multiplier of a voucher to 0, which takes it out of the sums
 * CashOpeningBalance makes, and deletes its charges.
 */
#include "bank/CashVouchers.h"

#include "bank/CashVoucherCheck.h"
#include "core/books/Codes.h"
#include "core/platform/Clock.h"
#include "core/platform/CurrentUser.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/estate/EstateParams.h"
#include "core/text/NumberText.h"
#include "core/books/VoucherNumbers.h"

#include <QSqlQuery>
#include <QVariant>

#include <stdexcept>

namespace {

// The estate_param bucket holding the partner id of the last chosen cashier; DefaultCashier reads
// it and StoreDefaultCashier writes it.
const QString kDefaultCashier = QStringLiteral("default_cashier");

QVariant IdOrNull(qint64 id)
{
    // An id below 1 means none and is written as a NULL typed as LongLong, so -1 and 0 both become
    // NULL while 7 stays 7.
    return id < 1 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(id);
}

// Writes a voucher that CheckCashVoucher let through.
CashVoucherResult WriteCheckedVoucher(const QSqlDatabase &estate, const CashVoucherInput &input,
                                      const CashVoucherCheck &check)
{
    // The lookup, the numbering and every insert run inside the db::RunTransaction lambda, whose
    // return value is the result.
    return db::RunTransaction(estate, [&] {
        const QString shortId =
            db::Scalar(estate, QStringLiteral("SELECT penzeszkoz_azonosito FROM penzeszkozok WHERE penzeszkoz_id=?"),
                       {input.accountId})
                .toString();
        CashVoucherResult result;
        // The number is drawn from the account's short id and the kind, so numbering runs
        // separately for each account and kind.
        result.number = NextVoucherNumber(estate, shortId, input.kind);
        // The cashier goes into pforgfej_partner_id, the database's NOW() into the recording time,
        // and the voucher's own date into pforgfej_tdatum.
        QSqlQuery header = db::Exec(
            estate,
            QStringLiteral("INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_bsz, pforgfej_partner_id, "
                           "pforgfej_rdatum, pforgfej_tdatum, pforgfej_megjegyzes, pforgfej_ruser_id) "
                           "VALUES (?, ?, ?, ?, NOW(), ?, NULL, ?)"),
            {input.accountId, input.kind, result.number, input.cashierId, input.date, input.userId});
        result.id = header.lastInsertId().toLongLong();
        // Items and charges are keyed by this id, so without a positive insert id nothing further
        // is written and the internal error text is thrown.
        if (result.id <= 0)
            throw std::runtime_error(cashtexts::kInternalError.toStdString());

        // Lines are inserted in input order, which LoadCashVoucher restores through ORDER BY
        // pforgtet.id; missing title, partner or unit ids become NULL.
        for (const CashVoucherLine &line : input.lines)
            db::Exec(estate,
                     QStringLiteral("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_jogcim_id, pforgtet_partner_id, "
                                    "pforgtet_albetet_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, pforgtet_megjegyzes) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {result.id, IdOrNull(line.titleId), IdOrNull(line.partnerId), IdOrNull(line.unitId), line.date,
                      line.amount.toString(), VoucherMultiplier(input.kind), line.text});
        // Charges are keyed by the voucher id in kozoskoltseg_ref, so clearing them first leaves
        // exactly check.charges for this voucher.
        db::Exec(estate, QStringLiteral("DELETE FROM kozoskoltseg WHERE kozoskoltseg_ref=?"), {result.id});
        // Each charge is booked on its unit as an individual obligation one day after the voucher
        // date, so a voucher dated the last day of a month books its charges on the first of the
        // next month.
        for (const CashVoucherFee &charge : check.charges)
            db::Exec(estate,
                     QStringLiteral("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                                    "kozoskoltseg_jogcim, kozoskoltseg_kottipus, kozoskoltseg_ref) VALUES (?, ?, ?, ?, ?, ?)"),
                     {charge.unitId, input.date.addDays(1), charge.fee, charge.name, obligation_kinds::kIndividual,
                      result.id});
        result.recorded = true;
        result.feeCount = static_cast<int>(check.charges.size());
        return result;
    });
}

} // namespace

int VoucherMultiplier(const QString &kind)
{
    // Kind "L" counts positive and every other kind negative, so "L" gives 1 and any other text,
    // including an empty one, gives -1.
    return kind == QLatin1String("L") ? 1 : -1;
}

// A plain sum of the unsigned line amounts; the direction is applied later from the kind, as
// CashClosingBalance does.
Decimal VoucherSum(const QList<CashVoucherLine> &lines)
{
    Decimal sum;
    for (const CashVoucherLine &line : lines)
        sum += line.amount;
    return sum;
}

std::optional<Decimal> ParseVoucherAmount(const QString &text)
{
    return Decimal::parse(CleanNumberText(text));
}

// Step back one day from the first of today's month: the 15th of March gives the last day of
// February, and any day of January gives 31 December of the year before.
QDate DefaultVoucherDate(const QDate &today)
{
    return QDate(today.year(), today.month(), 1).addDays(-1);
}

// Adds the account's stored opening value to the signed sum of its items, either over all of its
// vouchers or, when beforeVoucherId > 0, only over vouchers with a smaller id. For example, an
// opening of 1000, an "L" item of 200 (multiplier 1) and another item of 50 (multiplier -1) give
// 1150.
Decimal CashOpeningBalance(const QSqlDatabase &estate, qint64 accountId, qint64 beforeVoucherId)
{
    const Decimal opening = Decimal::fromSql(
        db::Scalar(estate, QStringLiteral("SELECT penzeszkoz_nyito FROM penzeszkozok WHERE penzeszkoz_id=?"), {accountId}));
    QString sql = QStringLiteral("SELECT SUM(pforgtet_osszeg*pforgtet_szorzo) FROM pforgtet "
                                 "LEFT JOIN pforgfej ON pforgtet_pforgfej_id=pforgfej_id WHERE pforgfej_penzeszkoz_id=?");
    QVariantList values{accountId};
    if (beforeVoucherId > 0) {
        // Earlier means a lower header id, not an earlier date, so a voucher recorded later with a
        // back date still counts as after.
        sql += QStringLiteral(" AND pforgtet_pforgfej_id<?");
        values << beforeVoucherId;
    }
    return opening + Decimal::fromSql(db::Scalar(estate, sql, values));
}

Decimal CashClosingBalance(const Decimal &opening, const Decimal &sum, const QString &kind, bool cancelled)
{
    // A cancelled voucher leaves the balance unchanged. Otherwise an opening of 1000 with a sum of
    // 300 closes at 1300 for kind "L" and at 700 for any other kind.
    if (cancelled)
        return opening;
    return kind == QLatin1String("L") ? opening + sum : opening - sum;
}

std::optional<Cashier> DefaultCashier(const QSqlDatabase &estate)
{
    const QVariant value =
        db::Scalar(estate, QStringLiteral("SELECT bucket_value FROM estate_param WHERE bucket_name=?"), {kDefaultCashier});
    bool ok = false;
    // Trimmed before parsing, so " 12 " reads as 12; an absent, empty or non-numeric value gives
    // no cashier.
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    db::RowReader query(db::Exec(estate, QStringLiteral("SELECT partner_nev FROM partner WHERE partner_id=?"), {id}));
    // A stored id whose partner row is gone also yields no default.
    if (!query.next())
        return std::nullopt;
    return Cashier{id, query.text("partner_nev")};
}

void StoreDefaultCashier(const QSqlDatabase &estate, qint64 partnerId)
{
    WriteEstateParams(estate, {{kDefaultCashier, QString::number(partnerId)}});
}

QString CashDeskUserId()
{
    QString user = CurrentUserName();
    // An empty user name and "1" both become "0", because user id 1 is kept for mirror vouchers of
    // bank statements, which RecordCashVoucher rejects.
    if (user.isEmpty() || user == QLatin1String("1"))
        user = QStringLiteral("0");
    return user;
}

// Order matters: a whole refusal returns before anything is stored, user id 1 throws, the cashier
// is stored, a remaining refusal returns without writing, and only then is the voucher written.
CashVoucherResult RecordCashVoucher(const QSqlDatabase &estate, const CashVoucherInput &input)
{
    const CashVoucherCheck check = CheckCashVoucher(LoadCashVoucherFacts(estate, Now()), input);
    if (check.refusedAsAWhole())
        return *check.refusal();
    if (input.userId == QLatin1String("1"))
        throw std::invalid_argument("user id 1 marks mirror vouchers of bank statements");

    // The cashier is proposed again next time, whether or not the voucher goes through.
    StoreDefaultCashier(estate, input.cashierId);
    if (const std::optional<CashVoucherResult> refused = check.refusal())
        return *refused;
    return WriteCheckedVoucher(estate, input, check);
}

// Returns nullopt when no header has this id. A set pforgfej_storno marks the voucher as
// cancelled, and ref is filled only when pforgfej_ref is set.
std::optional<StoredCashVoucher> LoadCashVoucher(const QSqlDatabase &estate, qint64 id)
{
    db::RowReader header(db::Exec(
        estate,
        QStringLiteral("SELECT pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_bsz, pforgfej_partner_id, "
                       "partner_nev, pforgfej_tdatum, pforgfej_ruser_id, pforgfej_storno, pforgfej_ref FROM pforgfej "
                       "LEFT JOIN partner ON pforgfej_partner_id=partner_id WHERE pforgfej_id=?"),
        {id}));
    if (!header.next())
        return std::nullopt;
    StoredCashVoucher voucher;
    voucher.id = header.integer("pforgfej_id");
    voucher.accountId = header.integer("pforgfej_penzeszkoz_id");
    voucher.kind = header.text("pforgfej_biztip");
    voucher.number = header.text("pforgfej_bsz");
    voucher.cashierId = header.isNull("pforgfej_partner_id") ? -1 : header.integer("pforgfej_partner_id");
    voucher.cashierName = header.text("partner_nev");
    voucher.date = header.date("pforgfej_tdatum");
    voucher.userId = header.text("pforgfej_ruser_id");
    voucher.cancelled = !header.isNull("pforgfej_storno");
    if (!header.isNull("pforgfej_ref"))
        voucher.ref = header.integer("pforgfej_ref");

    db::RowReader items(db::Exec(
        estate,
        QStringLiteral("SELECT pforgtet_jogcim_id, jogcim_nev, pforgtet_partner_id, partner_nev, pforgtet_osszeg, "
                       "pforgtet_megjegyzes, pforgtet_albetet_id, albetet_nev, pforgtet_datum FROM pforgtet "
                       "LEFT JOIN jogcim ON pforgtet_jogcim_id=jogcim_id "
                       "LEFT JOIN partner ON pforgtet_partner_id=partner_id "
                       "LEFT JOIN albetetek ON pforgtet_albetet_id=albetet_id "
                       "WHERE pforgtet_pforgfej_id=? ORDER BY pforgtet.id"),
        {id}));
    while (items.next()) {
        CashVoucherLine line;
        // A null title becomes 0, while a null partner or unit becomes -1; their names are kept
        // only when the id exists.
        line.titleId = items.isNull("pforgtet_jogcim_id") ? 0 : items.integer("pforgtet_jogcim_id");
        line.titleName = items.text("jogcim_nev");
        line.partnerId = items.isNull("pforgtet_partner_id") ? -1 : items.integer("pforgtet_partner_id");
        line.partnerName = line.partnerId < 0 ? QString() : items.text("partner_nev");
        line.amount = items.decimal("pforgtet_osszeg");
        line.text = items.text("pforgtet_megjegyzes");
        line.unitId = items.isNull("pforgtet_albetet_id") ? -1 : items.integer("pforgtet_albetet_id");
        line.unitName = line.unitId < 0 ? QString() : items.text("albetet_nev");
        line.date = items.date("pforgtet_datum");
        voucher.lines << line;
    }
    return voucher;
}

// When several vouchers share account, kind and number, the one with the lowest id is returned; -1
// when none match.
qint64 FindCashVoucher(const QSqlDatabase &estate, qint64 accountId, const QString &kind, const QString &number)
{
    const QVariant id = db::Scalar(estate,
                                   QStringLiteral("SELECT pforgfej_id FROM pforgfej WHERE pforgfej_penzeszkoz_id=? AND "
                                                  "pforgfej_biztip=? AND pforgfej_bsz=? ORDER BY pforgfej_id LIMIT 1"),
                                   {accountId, kind, number});
    // Going by this check, an invalid value means no row matched.
    return id.isValid() ? id.toLongLong() : -1;
}

// FOR UPDATE locks the header within the transaction. A missing header gives NotCancellable; a set
// ref gives Mirror and is checked first, so a cancelled mirror still reports Mirror. An already
// cancelled voucher or one with no items gives NotCancellable; otherwise header and items are
// stamped, multipliers become 0, charges are deleted, and the result is Done.
StornoOutcome StornoCashVoucher(const QSqlDatabase &estate, qint64 id)
{
    return db::RunTransaction(estate, [&] {
        db::RowReader header(db::Exec(
            estate,
            QStringLiteral("SELECT pforgfej_ref, pforgfej_storno, "
                           "(SELECT COUNT(*) FROM pforgtet WHERE pforgtet_pforgfej_id=?) AS item_count "
                           "FROM pforgfej WHERE pforgfej_id=? FOR UPDATE"),
            {id, id}));
        if (!header.next())
            return StornoOutcome::NotCancellable;
        if (!header.isNull("pforgfej_ref"))
            return StornoOutcome::Mirror;
        if (!header.isNull("pforgfej_storno") || header.integer("item_count") == 0)
            return StornoOutcome::NotCancellable;
        db::Exec(estate, QStringLiteral("UPDATE pforgfej SET pforgfej_storno=NOW() WHERE pforgfej_id=?"), {id});
        db::Exec(estate,
                 QStringLiteral("UPDATE pforgtet SET pforgtet_storno=NOW(), pforgtet_szorzo=0 WHERE pforgtet_pforgfej_id=?"),
                 {id});
        db::Exec(estate, QStringLiteral("DELETE FROM kozoskoltseg WHERE kozoskoltseg_ref=?"), {id});
        return StornoOutcome::Done;
    });
}
