#pragma once

#include "bank/Statement.h"
#include "core/platform/Notices.h"
#include "register/IdentificationRules.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Recognition of statement lines by the identification rules, and the learning of new rules
// from the statement window's item editor.

// What one rule lookup found: the rule's partner (-1 none; 0 a rule whose partner is not set)
// and the rule's title (-1 when it gives none, so the partner's default title applies).
struct RuleMatch {
    qint64 partnerId = -1;
    qint64 titleId = -1;
};

// The four lookups. Texts are compared after upper-casing the letters a to z; a rule's text
// must occur anywhere in the line's text, except for account numbers, which match whole
// and as stored (dashes are not removed). Rules of a deleted partner or a deleted
// title are not used. The transaction lookup ignores the direction. A database error gives
// no match.
RuleMatch MatchByAccountNumber(const QSqlDatabase &estate, const QString &account, QChar direction);
RuleMatch MatchByRemark(const QSqlDatabase &estate, const QString &remark, QChar direction);
RuleMatch MatchByBankPartner(const QSqlDatabase &estate, const QString &bankPartner, QChar direction);
RuleMatch MatchByTransactionText(const QSqlDatabase &estate, const QString &text);

// The item of a raw line with its partner, title and unit recognised: the account rules
// decide first, then remarks, bank partner texts and transaction texts. An owner gets the
// first live unit he owns on the item's date.
StatementItem MatchedItemOf(const QSqlDatabase &estate, const StatementLine &line);

// One matched item per raw line, in the lines' order: the rules are read once and every line
// gets the item MatchedItemOf gives it (bank/RuleBook.h).
QList<StatementItem> BuildItems(const QSqlDatabase &estate, const QList<StatementLine> &lines);

// The letters a to z upper-cased, everything else as it is.
QString UpperAsciiLetters(const QString &text);

// What the item editor knows when a rule is learnt.
struct LearnRequest {
    RuleKind kind = RuleKind::BankAccount;
    qint64 partnerId = -1;     // -1 when no partner is chosen
    QString partnerName;
    qint64 titleId = -1;       // -1 when no title is chosen
    QString titleText;         // the title box's text
    int directionIndex = -1;   // 0 "Beérkezett", 1 "Elutalt", -1 none
    QString defaultText;       // the proposal of the input box (cut to the kind's width)
};

enum class LearnResult {
    NoPartner,     // "Nincs partner kiválasztva!"
    Cancelled,     // the input box was cancelled
    Refused,       // a text or title check failed (its box was shown)
    AlreadyStored, // the same rule exists; nothing written
    Declined,      // the user kept the rule with its present partner
    Written,
};

// The caption of the "Műveletek" menu item that learns a rule of this kind.
QString LearnMenuCaption(RuleKind kind);

// Learning a rule goes in steps: the window checks the partner (LearnPartnerFault), asks for
// the text with LearnProposal filled in, shows the plan's notices and asks its question, and,
// unless the plan stops, writes the rule (WriteLearntRule) and shows what was learnt.
std::optional<Notice> LearnPartnerFault(const LearnRequest &request);
QString LearnProposal(const LearnRequest &request);

// What learning a text would do, judged against the rule already stored for the text.
struct LearnPlan {
    std::optional<LearnResult> stop; // Refused or AlreadyStored: nothing is written
    Notices notices;                 // shown first, in order
    QString question;                // when not empty, asked next ("Igen", "Nem", "Mégsem"): only "Igen" goes on
    QString text;
    QString direction;               // "B" or "E"
    qint64 titleId = -1;             // -1: none
    std::optional<qint64> replaced;  // the stored rule the new one replaces
};
LearnPlan PlanLearnRule(const QSqlDatabase &estate, const LearnRequest &request, const QString &text);

// Writes the plan's rule and removes the one it replaces, in one transaction; returns the
// notice of what was learnt. Throws db::DbError when the database fails (nothing is written then).
Notice WriteLearntRule(const QSqlDatabase &estate, const LearnRequest &request, const LearnPlan &plan);
