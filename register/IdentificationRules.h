#pragma once

#include "core/books/TitleSets.h"
#include "core/platform/Notices.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Identification rules: texts by which bank statement items are recognised as a partner's.
// Four tables, one per kind of text the item is compared with. Every rule names its
// partner, its direction and optionally a ledger title that overrides the partner's own.
// Database errors are thrown as db::DbError.

enum class RuleKind {
    BankAccount, // partner_bankszla: the counter-account number
    Transaction, // partner_tranzakcio: the transaction text
    PartnerText, // partner_partnermegj: the bank's partner field
    Remark,      // partner_megj: the remark
};

// Direction letters: 'B' incoming (credit), 'E' outgoing (debit), 'M' either.
inline constexpr char kDirectionIncoming = 'B';
inline constexpr char kDirectionOutgoing = 'E';
inline constexpr char kDirectionEither = 'M';

// "Beérkezett", "Elutalt" or, for anything else, "Mindegy".
QString DirectionText(const QString &direction);
// The item of the "Tranzakció típusa:" radio group: 0 "Beérkezett", 1 "Elutalt", 2 "Mindegy".
int DirectionIndex(const QString &direction);
// What is stored for a radio item that passed the checks: "B" for the first, else "E".
QString DirectionOfIndex(int index);

struct IdentificationRule {
    RuleKind kind = RuleKind::BankAccount;
    qint64 id = 0;
    qint64 partnerId = 0;
    QString text;            // for accounts the digits, without dashes
    QString direction = QStringLiteral("B");
    qint64 titleId = 0;     // below 1: no title
    QString titleName;      // when read
};

// Text column width of a kind: 64 for transaction texts, 32 for the rest.
int RuleTextWidth(RuleKind kind);
// Whether the kind's rows are deleted softly (accounts, transaction texts) or removed.
bool RuleDeletedSoftly(RuleKind kind);

// The dialog's checks of a rule: the direction item (0, 1; 2 is refused) against the title
// (below 1: none), then the text's length. Nothing when it passes, else the error to show.
std::optional<Notice> IdentificationRuleFault(const TitleSets &titles, RuleKind kind, int directionIndex, qint64 titleId,
                                              const QString &text);

// A stored account shown as groups of eight digits joined by "-"; other texts unchanged.
QString FormatAccountNumber(const QString &account);

// The partner's rules of a kind: live ones for accounts and transaction texts, all for the
// others; in the order they were made.
QList<IdentificationRule> ListRules(const QSqlDatabase &estate, RuleKind kind, qint64 partnerId);

// Stores a new rule. For remark and partner-name texts one text exists once per direction
// (letter case aside): the new rule takes the place of such a row, whoever's it was. Live
// account and transaction rules may repeat. Returns the new row's id.
qint64 AddRule(const QSqlDatabase &estate, const IdentificationRule &rule);

// Stores a changed rule (text, direction, title; a remark rule also its partner). False,
// with nothing changed, when another row already holds the text with that direction.
bool UpdateRule(const QSqlDatabase &estate, const IdentificationRule &rule);
inline const QString kRuleTextTaken =
    QStringLiteral("Ez a karaktersorozat ezzel a tranzakció típussal már hozzá van rendelve, a módosítás nem történt meg!");

// Deletes a rule: accounts and transaction texts softly at time `at`, the others for good.
void DeleteRule(const QSqlDatabase &estate, RuleKind kind, qint64 id, const QDateTime &at);

// Deletes the partner's live account and transaction rules softly at time `at`.
void RetirePartnerRules(const QSqlDatabase &estate, qint64 partnerId, const QDateTime &at);
