/*
 * Checks a condominium's books and collects the problems as text lines, each ending in CRLF. The
 * order matters: items whose header is gone are deleted first, so the later sums no longer see
 * them; then the cash desk is looked up; then items from the first day of the previous year are
 * summed two ways, by the sign of their multiplier and by their title's income or expense set, and
 * the two results are compared. Both entry points run the deletion as a side effect;
 * CheckFinancialItems always returns a notice, while ReportFinancialProblems returns one only when
 * problems were found.
 */
#include "core/books/FinancialCheck.h"

#include "core/platform/Clock.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/text/Decimal.h"
#include "core/books/TitleSets.h"
#include "core/books/Codes.h"
#include "core/books/VoucherNumbers.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Ledger titles the check looks for.
using namespace ledger_titles;

// "2025.01.01": where the checked period starts.
QString PeriodStartText(const QDate &today)
{
    // The first day of the year before today's, in the same form as the date CheckItemsSince is
    // given.
    return QStringLiteral("%1.01.01").arg(today.year() - 1);
}

// Items whose header is missing are removed; items without any header reference are
// reported but left alone, as there is no header identifier to remove them by.
QString RemoveOrphanItems(const QSqlDatabase &estate)
{
    const QString from = QStringLiteral("FROM pforgtet LEFT JOIN pforgfej ON pforgtet_pforgfej_id=pforgfej.pforgfej_id "
                                        "WHERE pforgfej.pforgfej_id IS NULL");
    // Counted first so that no DELETE runs when nothing matches.
    if (db::Scalar(estate, QStringLiteral("SELECT COUNT(*) ") + from).toLongLong() == 0)
        return {};
    // The count also includes items whose header reference is NULL; these are not deleted, yet
    // they still bring up the message.
    db::Exec(estate, QStringLiteral("DELETE pforgtet ") + from + QStringLiteral(" AND pforgtet_pforgfej_id IS NOT NULL"));
    return QStringLiteral("A tételek között vannak érvénytelenek, ezek törlésre kerülnek!") + kCrLf;
}

QString CheckItemsSince(const QSqlDatabase &estate, const QDate &from, const QString &fromText)
{
    const TitleSets sets = LoadTitleSets(estate);
    // Only items that are not reversed (pforgtet_storno NULL), have a non-zero multiplier and are
    // dated from the period start are read. The LEFT JOIN keeps items without a header, whose
    // pforgfej_biztip is then NULL.
    db::RowReader query(db::Exec(estate,
                                 QStringLiteral("SELECT pforgtet_jogcim_id, pforgtet_osszeg, pforgtet_szorzo, pforgfej_biztip "
                                                "FROM pforgtet LEFT JOIN pforgfej ON pforgtet_pforgfej_id=pforgfej_id "
                                                "WHERE pforgtet_storno IS NULL AND pforgtet_szorzo<>0 AND pforgtet_datum>=?"),
                                 {from}));
    bool anyItem = false;
    QString bankRemark;
    QString cashRemark;
    Decimal signedExpense, signedIncome, expenseTitles, incomeTitles;
    while (query.next()) {
        anyItem = true;
        // A NULL title becomes -1, which equals none of the title constants.
        const qint64 title = query.isNull("pforgtet_jogcim_id") ? -1 : query.integer("pforgtet_jogcim_id");
        const Decimal amount = query.decimal("pforgtet_osszeg");
        const int multiplier = query.int32("pforgtet_szorzo");
        // Only "B" marks a bank voucher; any other voucher type, NULL included, counts as cash
        // desk.
        const bool bank = query.text("pforgfej_biztip") == QLatin1String("B");
        // Each remark is set at most to one fixed text, so any number of matching items gives a
        // single line.
        if (bank && title == kCommonCostCashPayment)
            bankRemark = QStringLiteral("Van olyan banki tétel amely közös költség készpénz befizetést rögzít. "
                                        "Ez nem szabályos!");
        if (!bank
            && (title == kCommonCostTransfer || title == kCommonCostBankDeposit
                || title == kCommonCostPostalPayment))
            cashRemark = QStringLiteral("A pénztárbizonylatok között szerepel banki vagy postai közös költség "
                                        "befizetés! Ez nem szabályos!");
        // The sign of the multiplier splits the amounts one way, and the title sets below split
        // them the other way; an item whose title is in neither set counts only on the signed
        // side.
        if (multiplier < 0)
            signedExpense += amount;
        else if (multiplier > 0)
            signedIncome += amount;
        if (ByteSetContains(sets.expense, title))
            expenseTitles += amount;
        else if (ByteSetContains(sets.income, title))
            incomeTitles += amount;
    }
    QString text;
    const Decimal tolerance = Decimal::fromUnits(5, 1);
    // A gap larger than the tolerance on either the expense side or the income side brings up the
    // warning; with no items read, nothing is reported.
    if (anyItem && ((signedExpense - expenseTitles).abs() > tolerance || (signedIncome - incomeTitles).abs() > tolerance))
        text += fromText + QStringLiteral("-től számítva könyvelési szempontból nem biztos hogy jók a tételek!") + kCrLf;
    if (!bankRemark.isEmpty() || !cashRemark.isEmpty())
        text += bankRemark + kCrLf + cashRemark;
    return text;
}

} // namespace

QString FindFinancialProblems(const QSqlDatabase &estate, const QDate &today)
{
    QString text = RemoveOrphanItems(estate);
    if (!FindCashAccount(estate).exists())
        text += QStringLiteral("Nincsen házipénztár!") + kCrLf;
    // The same first day of the previous year that PeriodStartText prints.
    text += CheckItemsSince(estate, QDate(today.year() - 1, 1, 1), PeriodStartText(today));
    return text;
}

Notice CheckFinancialItems(const QSqlDatabase &estate)
{
    // Takes today from Now(), so the checked period follows that clock.
    const QDate today = Now().date();
    const QString problems = FindFinancialProblems(estate, today);
    if (!problems.isEmpty())
        return WarningNotice(problems);
    // With nothing found, the notice names the start of the checked period.
    return InfoNotice(PeriodStartText(today) + QStringLiteral("-től számítva az ellenőrzés nem talált hibát!"));
}

std::optional<Notice> ReportFinancialProblems(const QSqlDatabase &estate, const QString &estateName)
{
    const QString problems = FindFinancialProblems(estate, Now().date());
    // Only a condominium with problems gives a notice.
    if (problems.isEmpty())
        return std::nullopt;
    // The condominium's name and a line break go before the problems.
    return WarningNotice(estateName + QStringLiteral(": ") + kCrLf + problems);
}
