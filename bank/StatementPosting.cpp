#include "bank/StatementPosting.h"

#include "core/text/DateText.h"

#include "bank/StatementStore.h"
#include "core/books/CheckFees.h"
#include "core/platform/Clock.h"
#include "core/db/Db.h"
#include "core/books/JogcimSets.h"
#include "core/books/LedgerTitles.h"
#include "core/platform/MessageBoxes.h"
#include "core/books/VoucherNumbers.h"
#include "register/Partners.h"

#include <QSqlQuery>
#include <QVariant>

namespace pt = postingtexts;

namespace {

const QString kBreak = QStringLiteral("\r\n");

QVariant IdOrNull(qint64 id)
{
    return id < 1 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(id);
}

// Texts of the items are stored with every "--" as "-".
QString SingleDashes(QString text)
{
    return text.replace(QStringLiteral("--"), QStringLiteral("-"));
}

// The partner of exactly this name (deleted ones count), or nothing.
std::optional<qint64> PartnerIdByName(const QSqlDatabase &estate, const QString &name)
{
    const QVariant id = db::Scalar(
        estate, QStringLiteral("SELECT partner_id FROM partner WHERE partner_nev=? ORDER BY partner_id LIMIT 1"), {name});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

StatementPostingResult Refused(const QString &error, StatementPostingResult::Focus focus = StatementPostingResult::None,
                               int item = -1)
{
    StatementPostingResult result;
    result.error = error;
    result.focus = focus;
    result.faultyItem = item;
    return result;
}

struct FeeCharge {
    qint64 unitId;
    QDate date;
    int fee;
    QString name;
};

// The mirror cash voucher of an item under title 42 or 66.
struct Mirror {
    QString kind;
    qint64 title;
    int index;
};

} // namespace

StatementPostingResult PostStatementItems(const QSqlDatabase &estate, const StatementHeader &header,
                                          const QList<StatementItem> &items, const std::optional<StatementBasis> &basis)
{
    if (items.isEmpty())
        return Refused(pt::kNoItems, StatementPostingResult::ItemDate);
    if (header.bankNumber.isEmpty())
        return Refused(pt::kNoNumber, StatementPostingResult::Number);
    const std::optional<qint64> unknownPartner = PartnerIdByName(estate, kUnknownBankPartner);
    if (!unknownPartner)
        return Refused(pt::kNoUnknownPartner);
    const std::optional<qint64> chequePartner = PartnerIdByName(estate, kPostalChequePartner);
    if (!chequePartner)
        return Refused(pt::kNoChequePartner);

    const CashAccount cash = FindCashAccount(estate);
    const JogcimSets sets = LoadJogcimSets(estate);
    const CheckFeeTable fees = LoadCheckFees(estate, Now());

    // Every item is judged before anything is written.
    QStringList warnings; // shown whether or not the statement goes in
    Decimal debitSide, creditSide, expenseTitles, incomeTitles;
    QString faults;
    int firstFaulty = -1;
    QList<FeeCharge> charges;
    QList<Mirror> mirrors;
    for (int i = 0; i < items.size(); ++i) {
        const StatementItem &item = items[i];
        if (item.datum > header.statementDate)
            return Refused(pt::kDateAfterStatement, StatementPostingResult::ItemDate, i);
        if (item.datum.year() < header.statementDate.year())
            return Refused(pt::kYearBeforeStatement + QString::number(header.statementDate.year()) + QStringLiteral(")!"),
                           StatementPostingResult::ItemDate, i);

        (item.elojel == -1 ? debitSide : creditSide) += item.osszeg;
        const QString tail = ' ' + item.szoveg + QStringLiteral(", ") + item.osszeg.toString() + QStringLiteral(" Ft");
        QString notes;
        if (ByteSetContains(sets.expense, item.jogcimid)) {
            expenseTitles += item.osszeg;
            if (item.elojel != -1)
                notes += kBreak + QStringLiteral("Előjel hiba: ") + DateText(item.datum) + ' ' + item.jogcimnev + tail;
        } else if (ByteSetContains(sets.income, item.jogcimid)) {
            incomeTitles += item.osszeg;
            if (item.elojel != 1)
                notes += kBreak + QStringLiteral("Előjel hiba: ") + DateText(item.datum) + ' ' + item.jogcimnev + tail;
        }
        if (item.jogcimid < 1)
            notes += kBreak + QStringLiteral("Nincs jogcím: ") + DateText(item.datum) + tail;

        const auto checkPartner = [&](qint64 builtIn, const QString &withUnit, const QString &missing) -> QString {
            if (item.partnerid == builtIn)
                return item.albetetid >= 1 ? withUnit : QString();
            return item.partnerid < 1 || item.albetetid < 1 ? missing : QString();
        };
        if (item.jogcimid == ledger_titles::kCommonCostTransfer || item.jogcimid == ledger_titles::kCommonCostBankDeposit) {
            const QString error = checkPartner(*unknownPartner, pt::kUnknownPartnerWithUnit, pt::kUnknownPartnerMissing);
            if (!error.isEmpty())
                return Refused(error, StatementPostingResult::Unit, i);
        }
        if (item.jogcimid == ledger_titles::kCommonCostPostalPayment) {
            const QString error = checkPartner(*chequePartner, pt::kChequePartnerWithUnit, pt::kChequePartnerMissing);
            if (!error.isEmpty())
                return Refused(error, StatementPostingResult::Unit, i);
        }
        if (item.jogcimid == ledger_titles::kCommonCostRefund && item.albetetid < 1)
            notes += kBreak +
                     QStringLiteral("A közös költség visszafizetése jogcímhez nincs albetét hozzárendelve: ") +
                     DateText(item.datum) + tail;
        if (!notes.isEmpty()) {
            faults += notes;
            if (firstFaulty < 0)
                firstFaulty = i;
        }

        const CheckFeeDue due = CheckFeeOf(fees, item.jogcimid, QDateTime(item.datum, QTime(0, 0)));
        if (due.fee != 0 && item.albetetid >= 1)
            charges.append({item.albetetid, item.datum.addDays(1), due.fee, due.name});

        if (item.jogcimid == ledger_titles::kCashWithdrawal || item.jogcimid == ledger_titles::kCashDeposit) {
            if (!cash.exists())
                warnings << pt::kNoCashDesk;
            else if (item.jogcimid == ledger_titles::kCashWithdrawal)
                mirrors.append({QStringLiteral("L"), ledger_titles::kCashDeskIncomeFromBank, i});
            else
                mirrors.append({QStringLiteral("K"), ledger_titles::kCashDeskExpenseToBank, i});
        }
        if (item.jogcimid == ledger_titles::kCommonCostCashPayment)
            return Refused(pt::kCashPayment, StatementPostingResult::Title, i);
        if (item.jogcimid == ledger_titles::kCashDeskIncomeFromBank || item.jogcimid == ledger_titles::kCashDeskExpenseToBank)
            return Refused(pt::kCashTransfer, StatementPostingResult::Title, i);
    }

    const Decimal tolerance = Decimal::fromFiller(50);
    if ((debitSide - expenseTitles).abs() > tolerance || (creditSide - incomeTitles).abs() > tolerance ||
        !faults.isEmpty()) {
        StatementPostingResult refused = Refused(pt::kBalanceCheck + faults, StatementPostingResult::None, firstFaulty);
        refused.warnings = warnings;
        return refused;
    }

    // The statement (account and bank number) and the number series it takes from are locked
    // first, then the stored statement is read with a locking read: two users posting the same
    // statement, or one posting while another deletes it, come one after the other.
    return db::RunTransaction(estate, [&] {
        StatementPostingResult result;
        result.warnings = warnings;
        const QString shortId =
            db::Scalar(estate, QStringLiteral("SELECT penzeszkoz_azonosito FROM penzeszkozok WHERE penzeszkoz_id=?"),
                       {header.accountId})
                .toString();
        QStringList series{StatementSeries(header.accountId, header.bankNumber), VoucherSeries(shortId, QStringLiteral("B"))};
        if (!mirrors.isEmpty())
            series << VoucherSeries(cash.shortId, QStringLiteral("L")) << VoucherSeries(cash.shortId, QStringLiteral("K"));
        db::LockSeries(estate, series);

        const std::optional<qint64> stored = LockStoredStatement(estate, header.accountId, header.bankNumber, true);
        if (basis) {
            const QString conflict = StatementBasisConflict(estate, stored, *basis);
            if (!conflict.isEmpty()) {
                StatementPostingResult refused = Refused(conflict);
                refused.warnings = warnings;
                return refused;
            }
        }
        if (stored) {
            result.statementId = *stored;
            UndoStatementEffects(estate, *stored);
            db::Exec(estate,
                     QStringLiteral("UPDATE pforgfej SET pforgfej_penzeszkoz_id=?, pforgfej_ebsz=?, pforgfej_rdatum=?, "
                                    "pforgfej_tdatum=? WHERE pforgfej_id=?"),
                     {header.accountId, header.bankNumber, header.recordedOn, header.statementDate, *stored});
            db::Exec(estate, QStringLiteral("DELETE FROM pforgtet WHERE pforgtet_pforgfej_id=?"), {*stored});
            result.ownNumber =
                db::Scalar(estate, QStringLiteral("SELECT pforgfej_bsz FROM pforgfej WHERE pforgfej_id=?"), {*stored}).toString();
        } else {
            result.ownNumber = NextVoucherNumber(estate, shortId, QStringLiteral("B"));
            QSqlQuery insert = db::Exec(
                estate,
                QStringLiteral("INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_bsz, pforgfej_biztip, pforgfej_ebsz, "
                               "pforgfej_rdatum, pforgfej_tdatum) VALUES (?, ?, 'B', ?, ?, ?)"),
                {header.accountId, result.ownNumber, header.bankNumber, header.recordedOn, header.statementDate});
            result.statementId = insert.lastInsertId().toLongLong();
            if (result.statementId <= 0)
                throw db::DbError(QStringLiteral("the new statement got no identifier"));
        }

        for (const StatementItem &item : items)
            db::Exec(estate,
                     QStringLiteral("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_osszeg, pforgtet_szoveg, pforgtet_datum, "
                                    "pforgtet_partner_id, pforgtet_albetet_id, pforgtet_jogcim_id, pforgtet_szorzo, "
                                    "pforgtet_megjegyzes, pforgtet_bankszla) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {result.statementId, item.osszeg.toString(), SingleDashes(item.szoveg), item.datum,
                      IdOrNull(item.partnerid), IdOrNull(item.albetetid), IdOrNull(item.jogcimid),
                      item.elojel == -1 ? -1 : 1, SingleDashes(item.megjegyzes), item.bankszla});

        if (!mirrors.isEmpty()) {
            QString income = NextVoucherNumber(estate, cash.shortId, QStringLiteral("L"));
            QString expense = NextVoucherNumber(estate, cash.shortId, QStringLiteral("K"));
            for (const Mirror &mirror : mirrors) {
                const StatementItem &item = items[mirror.index];
                QString &number = mirror.kind == QLatin1String("L") ? income : expense;
                QSqlQuery voucher = db::Exec(
                    estate,
                    QStringLiteral("INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_bsz, "
                                   "pforgfej_partner_id, pforgfej_rdatum, pforgfej_tdatum, pforgfej_ref, pforgfej_megjegyzes, "
                                   "pforgfej_ruser_id) VALUES (?, ?, ?, ?, ?, ?, ?, NULL, '1')"),
                    {cash.id, mirror.kind, number, IdOrNull(item.partnerid), header.recordedOn, header.statementDate,
                     result.statementId});
                const qint64 voucherId = voucher.lastInsertId().toLongLong();
                db::Exec(estate,
                         QStringLiteral("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_jogcim_id, pforgtet_partner_id, "
                                        "pforgtet_albetet_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, "
                                        "pforgtet_megjegyzes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {voucherId, mirror.title, IdOrNull(item.partnerid), IdOrNull(item.albetetid), item.datum,
                          item.osszeg.toString(), item.elojel == 1 ? -1 : 1, SingleDashes(item.megjegyzes)});
                IncVoucherNumber(number);
            }
        }

        for (const FeeCharge &charge : charges)
            db::Exec(estate,
                     QStringLiteral("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                                    "kozoskoltseg_jogcim, kozoskoltseg_kottipus, kozoskoltseg_ref) VALUES (?, ?, ?, ?, 2, ?)"),
                     {charge.unitId, charge.date, charge.fee, charge.name, result.statementId});

        result.posted = true;
        result.mirrorCount = static_cast<int>(mirrors.size());
        result.feeCount = static_cast<int>(charges.size());
        return result;
    });
}

bool PostStatement(const QSqlDatabase &estate, const StatementHeader &header, const QList<StatementItem> &items,
                   StatementPostingResult *outcome, const std::optional<StatementBasis> &basis)
{
    StatementPostingResult result;
    try {
        result = PostStatementItems(estate, header, items, basis);
    } catch (const db::DbError &error) {
        // Other users held the rows too long even after the retries: nothing was written and
        // the window keeps the statement for another try.
        if (!db::IsLockConflict(error))
            throw;
        ShowError(error.message());
        return false;
    }
    if (outcome)
        *outcome = result;
    for (const QString &warning : result.warnings)
        ShowWarning(warning);
    if (!result.posted) {
        ShowError(result.error);
        return false;
    }
    if (result.mirrorCount > 0)
        ShowInfo(pt::kMirrorsWritten);
    if (result.feeCount > 0)
        ShowInfo(pt::kFeesWritten);
    return true;
}
