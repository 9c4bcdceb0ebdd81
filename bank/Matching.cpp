/*
 * Recognises raw statement lines by looking up stored identification rules, and learns new rules
 * from the item editor. Each lookup builds its SQL and reads only the first row through
 * FirstMatch. MatchedItemOf tries account, remark, bank partner and transaction rules in that
 * order, stopping at the first that yields a partner, then reads the partner's name, title and,
 * for owners, unit. Learning runs in two calls. PlanLearnRule checks the text and title, looks for
 * a stored rule with the same text and decides what would happen. WriteLearntRule then applies
 * that plan in one transaction, using the per-kind tables and messages from TextsOf.
 */
#include "bank/Matching.h"

#include "bank/RuleBook.h"

#include "core/books/Codes.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/db/TextFields.h"
#include "core/books/InputChecks.h"
#include "core/books/TitleSets.h"
#include "core/text/StorableText.h"
#include "core/text/TextUtils.h"
#include "register/Ownership.h"

#include <QVariant>

namespace {

// The first row's partner_id (0 when NULL) and jogcim_id (-1 when NULL); no row: no match.
RuleMatch FirstMatch(const QSqlDatabase &estate, const QString &sql, const QVariantList &values)
{
    // Default-constructed means partner -1 and title -1, which callers read as no match. That is
    // also what an empty result or a database error returns.
    RuleMatch match;
    try {
        db::RowReader rows(db::Exec(estate, sql, values));
        if (rows.next()) {
            // The partner_id read here comes from the LEFT JOINed partner table. A rule pointing
            // at no partner row therefore gives 0 here, not -1. MatchedItemOf treats 0 as a hit,
            // so it stops the chain.
            match.partnerId = rows.isNull("partner_id") ? 0 : rows.integer("partner_id");
            // Both NULL and an empty text leave the title at -1. MatchedItemOf then falls back to
            // the partner's default title.
            if (!rows.isNull("jogcim_id") && !rows.text("jogcim_id").isEmpty())
                match.titleId = rows.integer("jogcim_id");
        }
    } catch (const db::DbError &) {
        return {};
    }
    return match;
}

// Wraps the direction letter so it can be bound as a query value and compared with the trtipus
// column.
QString Direction(QChar direction) { return QString(direction); }

// A lookup of the texts that must occur in the line's text (remarks, bank partner texts).
RuleMatch MatchContained(const QSqlDatabase &estate, const QString &table, const QString &textColumn,
                         const QString &text, QChar direction)
{
    // The rule tables prefix every column with their own name plus an underscore, for example
    // partner_megj_partner_id. The %2 placeholders expand to that prefix.
    const QString x = table + QLatin1Char('_');
    const QString sql =
        QStringLiteral("SELECT partner_id, jogcim_id FROM %1 LEFT JOIN partner ON partner_id = %2partner_id "
                       "LEFT JOIN jogcim ON jogcim_id = %2jogcim_id "
                       "WHERE LOCATE(UPPER(%3), ?) > 0 AND partner.partner_torolve IS NULL AND jogcim.jogcim_torolve IS NULL "
                       "AND (%2trtipus = 'M' OR %2trtipus = ?) ORDER BY %1.id")
            .arg(table, x, textColumn);
    // The rule's text is upper-cased by SQL and the line's text by UpperAsciiLetters. LOCATE > 0
    // then means the rule text occurs somewhere in the line. A trtipus of 'M' lets a rule match
    // either direction. ORDER BY id makes the oldest matching rule win.
    return FirstMatch(estate, sql, {UpperAsciiLetters(text), Direction(direction)});
}

} // namespace

QString UpperAsciiLetters(const QString &text)
{
    // Only a to z are shifted, so accented letters keep their case. For example, "bérlet" becomes
    // "BéRLET".
    QString upper = text;
    for (QChar &c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}

RuleMatch MatchByAccountNumber(const QSqlDatabase &estate, const QString &account, QChar direction)
{
    // The account matches the rule's text exactly as both are stored.
    const QString sql = QStringLiteral(
        "SELECT partner_id, jogcim_id FROM partner_bankszla LEFT JOIN partner ON partner_id = partner_bankszla_partner_id "
        "LEFT JOIN jogcim ON jogcim_id = partner_bankszla_jogcim_id "
        "WHERE partner_bankszla_bankszlsz = ? AND partner_bankszla_torolve IS NULL "
        "AND partner.partner_torolve IS NULL AND jogcim.jogcim_torolve IS NULL "
        "AND (partner_bankszla_trtipus = 'M' OR partner_bankszla_trtipus = ?) ORDER BY partner_bankszla.id");
    // An empty counter account never reaches the database and gives no match. Unlike the other
    // lookups, it also requires the account rule itself to be undeleted.
    if (account.isEmpty())
        return {};
    return FirstMatch(estate, sql, {account, Direction(direction)});
}

RuleMatch MatchByRemark(const QSqlDatabase &estate, const QString &remark, QChar direction)
{
    return MatchContained(estate, QStringLiteral("partner_megj"), QStringLiteral("partner_megj_megj"), remark, direction);
}

RuleMatch MatchByBankPartner(const QSqlDatabase &estate, const QString &bankPartner, QChar direction)
{
    return MatchContained(estate, QStringLiteral("partner_partnermegj"), QStringLiteral("partner_partnermegj_partnermegj"),
                          bankPartner, direction);
}

RuleMatch MatchByTransactionText(const QSqlDatabase &estate, const QString &text)
{
    // Transaction rules hold for both directions, and their title is the rule's own column.
    const QString sql = QStringLiteral(
        "SELECT partner_tranzakcio_partner_id AS partner_id, partner_tranzakcio_jogcim_id AS jogcim_id FROM partner_tranzakcio "
        "LEFT JOIN partner ON partner_id = partner_tranzakcio_partner_id "
        "LEFT JOIN jogcim ON jogcim_id = partner_tranzakcio_jogcim_id "
        "WHERE LOCATE(UPPER(partner_tranzakcio_szoveg), ?) > 0 AND partner_tranzakcio_torolve IS NULL "
        "AND partner.partner_torolve IS NULL AND jogcim.jogcim_torolve IS NULL ORDER BY partner_tranzakcio.id");
    // The partner id comes from the rule's own column, so a rule whose partner row is gone still
    // reports that id. It does not report 0.
    return FirstMatch(estate, sql, {UpperAsciiLetters(text)});
}

StatementItem MatchedItemOf(const QSqlDatabase &estate, const StatementLine &line)
{
    // Title and unit start at -1 so that an unrecognised item shows neither. Each later lookup
    // runs only while no partner has been found.
    StatementItem item = UnmatchedItemOf(line);
    item.titleId = -1;
    item.unitId = -1;
    const QChar direction = DirectionLetter(line);

    // A lookup that fails on a database error also returns -1. The chain then simply moves on to
    // the next kind of rule.
    RuleMatch match = MatchByAccountNumber(estate, item.counterAccount, direction);
    if (match.partnerId < 0)
        match = MatchByRemark(estate, line.remark, direction);
    if (match.partnerId < 0)
        match = MatchByBankPartner(estate, line.bankPartner, direction);
    if (match.partnerId < 0)
        match = MatchByTransactionText(estate, line.transactionText);
    if (match.partnerId < 0)
        return item;

    item.partnerId = match.partnerId;
    try {
        // Without a rule title, the partner's default title is joined, and it may be missing. With
        // a rule title, both rows must exist. Otherwise no row comes back, and the item keeps only
        // its partnerId.
        db::RowReader partner(
            match.titleId < 0
                ? db::Exec(estate,
                           QStringLiteral("SELECT partner_id, partner_nev, partner_tip_id, partner_jogcim_id AS jogcim_id, "
                                          "jogcim_nev FROM partner "
                                          "LEFT JOIN jogcim ON jogcim_id = partner_jogcim_id WHERE partner_id = ?"),
                           {match.partnerId})
                : db::Exec(estate,
                           QStringLiteral("SELECT partner_id, partner_nev, partner_tip_id, jogcim.jogcim_id, jogcim.jogcim_nev "
                                          "FROM partner, jogcim WHERE partner_id = ? AND jogcim.jogcim_id = ?"),
                           {match.partnerId, match.titleId}));
        if (!partner.next())
            return item;
        item.partnerName = partner.text("partner_nev");
        // A partner without a default title gets 0 here rather than -1.
        item.titleId = partner.isNull("jogcim_id") ? 0 : partner.integer("jogcim_id");
        item.titleName = partner.text("jogcim_nev");
        // Units are looked up only for owner partners and only when the item has a valid date. The
        // date is needed because ownership is read as of that day.
        if (partner.int32("partner_tip_id") == partner_kinds::kOwner && item.date.isValid()) {
            if (const auto unit = ownership::UnitOfPartnerOn(estate, match.partnerId, item.date)) {
                item.unitId = unit->id;
                item.unitName = unit->name;
            }
        }
    } catch (const db::DbError &) {
        // An item whose partner could not be read stays as far as it got.
    }
    return item;
}

QList<StatementItem> BuildItems(const QSqlDatabase &estate, const QList<StatementLine> &lines)
{
    QList<StatementItem> items;
    items.reserve(lines.size());
    // The rule book is loaded once for all lines, so the lines are not each sent through the
    // per-lookup queries.
    std::optional<RuleBook> rules;
    try {
        rules = RuleBook::Load(estate);
    } catch (const db::DbError &) {
        // Rules that cannot be read recognise nothing: every line stays unrecognised.
    }
    for (const StatementLine &line : lines) {
        if (rules) {
            items << rules->itemOf(line);
        } else {
            // This fallback produces the same starting item that MatchedItemOf builds before any
            // lookup, with no partner, title or unit.
            StatementItem item = UnmatchedItemOf(line);
            item.titleId = -1;
            item.unitId = -1;
            items << item;
        }
    }
    return items;
}

namespace {

// Per-kind table and column names plus the UTF-8 message pieces used by PlanLearnRule and
// WriteLearntRule. The deletedPartner and deletedPartnerEnd fields enclose the old partner's name.
// The livePartner field prefixes that name in the question, and piece joins the direction and the
// text in the final notice.
struct LearnTexts {
    const char *table;
    const char *textColumn;
    const char *caption;
    const char *same;
    const char *otherDirection;
    const char *deletedPartner;
    const char *deletedPartnerEnd;
    const char *livePartner;
    const char *piece;
};

const LearnTexts &TextsOf(RuleKind kind)
{
    static const LearnTexts account{
        "partner_bankszla", "partner_bankszla_bankszlsz",
        "Partner és jogcím hozzárendelése számlaszámhoz (tr. típus számít)",
        "Ez a számlaszám már rögzítve van ehhez a partnerhez, ugyanezzel a jogcímmel és tr. típussal!",
        "Ez a számlaszám már rögzítve van ehhez a partnerhez, ugyanezzel a jogcímmel de más (mindkét oldali) tr. típussal! Ez most felülíródik.",
        "Ez a számlaszám már rögzítve van egy törölt partnerhez!\r\nA törölt partner: ",
        "\r\nA számlaszám a mostani partnerhez rendelődik.",
        "Ez a számlaszám már rögzítve van!\r\nA számlaszámhoz rendelt partner: ",
        "' és a számlaszám '"};
    static const LearnTexts remark{
        "partner_megj", "partner_megj_megj",
        "Partner és jogcím hozzárendelése a megjegyzés mezőhöz (tr. típus számít)",
        "Ez a karaktersorozat már rögzítve van ehhez a partnerhez, ugyanezzel a jogcímmel és tr. típussal!",
        "Ez a karaktersorozat már rögzítve van ehhez a partnerhez, ugyanezzel a jogcímmel de más (mindkét oldali) tr. típussal! Ez most felülíródik.",
        "Ez a karaktersorozat már rögzítve van egy törölt partnerhez!\r\nA törölt partner: ",
        "\r\nA karaktersorozat a mostani partnerhez rendelődik.",
        "Ez a karaktersorozat már rögzítve van!\r\nA hozzárendelt partner: ",
        "' és a megjegyzés mezőben szerepel a(z) '"};
    // Bank partner texts share the remark messages, except for the live-partner prefix.
    static const LearnTexts partnerText{
        "partner_partnermegj", "partner_partnermegj_partnermegj",
        "Partner és jogcím hozzárendelése a banki partner mezőhöz (tr. típus számít)",
        remark.same, remark.otherDirection, remark.deletedPartner, remark.deletedPartnerEnd,
        "Ez a karaktersorozat már rögzítve van!\r\nA számlaszámhoz rendelt partner: ",
        "' és a partner mezőben szerepel a(z) '"};
    static const LearnTexts transaction{
        "partner_tranzakcio", "partner_tranzakcio_szoveg",
        "Partner és jogcím hozzárendelése a tranzakció mezőhöz (tr. típus számít)",
        "Ez a tranzakció már rögzítve van ehhez a partnerhez, ugyanezzel a jogcímmel és tr. típussal!",
        "Ez a tranzakció már rögzítve van ehhez a partnerhez, ugyanezzel a jogcímmel de más (mindkét oldali) tr. típussal! Ez most felülíródik.",
        "Ez a tranzakció már rögzítve van egy törölt partnerhez!\r\nA törölt partner: ",
        "\r\nA tranzakció a mostani partnerhez rendelődik.",
        "Ez a tranzakció már rögzítve van!\r\nA hozzárendelt partner: ",
        "' és a tranzakcióban szerepel a(z) '"};
    // Any value not named in the switch falls through to the transaction texts.
    switch (kind) {
    case RuleKind::BankAccount: return account;
    case RuleKind::Remark: return remark;
    case RuleKind::PartnerText: return partnerText;
    case RuleKind::Transaction: break;
    }
    return transaction;
}

QString U(const char *text) { return QString::fromUtf8(text); }

std::optional<Notice> LearntTextFault(RuleKind kind, const QString &text)
{
    // Texts other than account numbers are only checked against the kind's column width.
    if (kind != RuleKind::BankAccount)
        return TextLengthFault(text, RuleTextWidth(kind));
    // Account numbers must be 8 to 32 characters long with no spaces. For example, "1234-567"
    // passes, while "1234 5678" is refused for its space.
    if (text.size() < 8)
        return ErrorNotice(QStringLiteral("A karaktersorozatnak legalább 8 karakterből kell állnia!"));
    if (text.size() > 32)
        return ErrorNotice(QStringLiteral("A karaktersorozat legfeljebb 32 karakterből állhat! Jelenlegi hossz: %1.").arg(text.size()));
    if (CountSpaces(text) > 0)
        return ErrorNotice(QStringLiteral("Nem szerepelhet szóköz!"));
    return std::nullopt;
}

} // namespace

QString LearnMenuCaption(RuleKind kind) { return U(TextsOf(kind).caption); }

std::optional<Notice> LearnPartnerFault(const LearnRequest &request)
{
    // Only a negative id counts as no partner, so a partner id of 0 passes this check.
    if (request.partnerId < 0)
        return ErrorNotice(QStringLiteral("Nincs partner kiválasztva!"));
    return std::nullopt;
}

QString LearnProposal(const LearnRequest &request)
{
    return CutToWidth(request.defaultText, RuleTextWidth(request.kind));
}

LearnPlan PlanLearnRule(const QSqlDatabase &estate, const LearnRequest &request, const QString &text)
{
    const LearnTexts &texts = TextsOf(request.kind);
    LearnPlan plan;
    plan.text = text;
    // A title id of 0 or less is stored as -1, meaning no title. Stored rules are normalised the
    // same way before they are compared.
    plan.titleId = request.titleId > 0 ? request.titleId : -1;
    // The lambda records the fault on the captured plan and returns a copy of it, so each check
    // can return in one line.
    const auto refuse = [&plan](const Notice &fault) {
        plan.notices << fault;
        plan.stop = LearnResult::Refused;
        return plan;
    };
    if (const std::optional<Notice> fault = LearntTextFault(request.kind, text))
        return refuse(*fault);
    if (const std::optional<Notice> fault =
            TitleDirectionFault(request.directionIndex, static_cast<int>(plan.titleId), LoadTitleSets(estate)))
        return refuse(*fault);
    // Index 0 gives "B" and any other index gives "E".
    plan.direction = request.directionIndex == 0 ? QStringLiteral("B") : QStringLiteral("E");

    const QString table = QString::fromLatin1(texts.table);
    const QString x = table + QLatin1Char('_');
    db::RequireStorable(QString::fromLatin1(texts.textColumn), text);
    // Only live rules count: a retired account or transaction rule is history, not a rule.
    const QString live = RuleDeletedSoftly(request.kind) ? QStringLiteral(" AND %1torolve IS NULL").arg(x) : QString();
    // Unlike recognition, learning compares the text exactly, not as contained. A stored 'M' rule
    // counts as one for either direction.
    db::RowReader existing(db::Exec(estate,
                                  QStringLiteral("SELECT id, %1partner_id AS partner_id, %1jogcim_id AS jogcim_id, %1trtipus AS trtipus "
                                                 "FROM %2 WHERE %3 = ?%4 "
                                                 "AND (%1trtipus = 'M' OR %1trtipus = ?) ORDER BY id")
                                      .arg(x, table, QString::fromLatin1(texts.textColumn), live),
                                  {text, plan.direction}));
    if (!existing.next())
        return plan;
    const qint64 oldId = existing.integer("id");
    const qint64 oldPartner = existing.integer("partner_id");
    const qint64 oldTitleId = existing.isNull("jogcim_id") ? -1 : existing.integer("jogcim_id");
    const QString oldDirection = existing.text("trtipus");
    // The result is released before the partner query runs on the same connection.
    existing.query().finish();
    // From here on, any stored rule found is replaced when the plan is written. The exception is
    // when the stop is set below.
    plan.replaced = oldId;
    // A rule with the same partner and title is stored again only if its direction differs. For
    // example, a stored 'M' rule learnt again as "B" is rewritten as "B".
    if (oldPartner == request.partnerId && (oldTitleId > 0 ? oldTitleId : -1) == plan.titleId) {
        plan.notices << InfoNotice(U(oldDirection == plan.direction ? texts.same : texts.otherDirection));
        if (oldDirection == plan.direction)
            plan.stop = LearnResult::AlreadyStored;
        return plan;
    }
    db::RowReader partner(
        db::Exec(estate, QStringLiteral("SELECT partner_nev, partner_torolve FROM partner WHERE partner_id = ?"), {oldPartner}));
    const bool found = partner.next();
    const QString name = found ? partner.text("partner_nev") : QString();
    // No question is asked here: the plan goes straight to writing, and the old rule is deleted.
    if (!found || !partner.isNull("partner_torolve")) {
        // The rule belongs to nobody who could use it: it moves to this partner.
        plan.notices << InfoNotice(U(texts.deletedPartner) + name + U(texts.deletedPartnerEnd));
        return plan;
    }
    // A rule of a live partner is moved only if the user answers yes to this question.
    plan.question = U(texts.livePartner) + name + QStringLiteral("\r\nAz azonosítás áthelyeződjön a mostani partnerhez?");
    return plan;
}

Notice WriteLearntRule(const QSqlDatabase &estate, const LearnRequest &request, const LearnPlan &plan)
{
    const LearnTexts &texts = TextsOf(request.kind);
    const QString table = QString::fromLatin1(texts.table);
    db::RunTransaction(estate, [&] {
        // The old rule is removed by id with a hard delete, even for kinds that are otherwise
        // deleted softly. It runs in the same transaction as the insert, so a failure keeps the
        // old rule.
        if (plan.replaced)
            db::Exec(estate, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {*plan.replaced});
        IdentificationRule rule;
        rule.kind = request.kind;
        rule.partnerId = request.partnerId;
        rule.text = plan.text;
        rule.direction = plan.direction;
        rule.titleId = plan.titleId;
        AddRule(estate, rule);
    });
    // The text is shown upper-cased the way the matcher compares it, together with the direction
    // the rule will apply to.
    return InfoNotice(QStringLiteral("A hozzárendelés megtörtént:\r\nHa a tranzakció típusa '") +
                      (plan.direction == QLatin1String("B") ? QStringLiteral("Jóváírás") : QStringLiteral("Terhelés")) +
                      U(texts.piece) + UpperAsciiLetters(plan.text) +
                      QStringLiteral("',\r\nakkor a tranzakcióhoz az aktuális partner (") + request.partnerName +
                      QStringLiteral(") és jogcím (") + request.titleText + QStringLiteral(") rendelődik."));
}
