#include "bank/ui/StatementBoxes.h"

#include "core/db/Db.h"
#include "core/db/TextFields.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/SavingDialog.h"

namespace pt = postingtexts;

bool PostStatement(const QSqlDatabase &estate, const StatementHeader &header, const QList<StatementItem> &items,
                   StatementPostingResult *outcome, const std::optional<StatementBasis> &basis)
{
    StatementPostingResult result;
    try {
        result = PostStatementItems(estate, header, items, basis);
    } catch (const db::UnstorableText &refusal) {
        // A text the database cannot keep: nothing was written and the window keeps the
        // statement, to mend the text and post again.
        ShowError(refusal.message());
        return false;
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

namespace {

// The rule learnt from the text typed: planned, asked about, written.
LearnResult LearnTyped(const QSqlDatabase &estate, const LearnRequest &request, const QString &text)
{
    const LearnPlan plan = PlanLearnRule(estate, request, text);
    ShowNotices(plan.notices);
    if (plan.stop)
        return *plan.stop;
    if (!plan.question.isEmpty()) {
        const int answer = ShowMessageDialog(plan.question, mkConfirmation, {DlgButton::Yes, DlgButton::No, DlgButton::Cancel},
                                             {QStringLiteral("Igen"), QStringLiteral("Nem"), QStringLiteral("Mégsem")});
        if (answer != static_cast<int>(DlgButton::Yes))
            return LearnResult::Declined;
    }
    ShowNotice(WriteLearntRule(estate, request, plan));
    return LearnResult::Written;
}

} // namespace

LearnResult LearnRule(const QSqlDatabase &estate, const LearnRequest &request)
{
    if (const std::optional<Notice> fault = LearnPartnerFault(request)) {
        ShowNotice(*fault);
        return LearnResult::NoPartner;
    }
    QString text = LearnProposal(request);
    LearnResult result = LearnResult::Cancelled;
    InputSaving(QStringLiteral("Partner azonosítása.."), QStringLiteral("Az azonosítás alapjául szolgáló karaktersorozat: "), text,
                [&](const QString &typed) {
                    result = LearnTyped(estate, request, typed);
                    return true;
                });
    return result;
}
