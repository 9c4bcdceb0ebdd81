/*
 * Reads and writes partner identification rules kept in four tables of one shape, where every
 * column but id carries a table-specific prefix. TableOf names each kind's table, prefix and text
 * column, and Sql fills statement templates with them, so each operation is written once for all
 * kinds. Account and transaction rules are deleted softly through RetireRule, which avoids
 * repeating a unique key that includes the deletion time. Remark and partner-field rules are
 * removed outright. Small helpers map direction letters to the dialog's radio items and texts.
 */
#include "register/IdentificationRules.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/books/InputChecks.h"
#include "core/text/TextUtils.h"

#include <QSqlQuery>

namespace {

// MariaDB's error for a row that would repeat a unique key.
constexpr int kDuplicateKey = 1062;

struct RuleTable {
    const char *table;
    const char *prefix; // of every column but id
    const char *text;   // the text column, after the prefix
};

// Remark, and any value not named, falls through to partner_megj.
RuleTable TableOf(RuleKind kind)
{
    switch (kind) {
    case RuleKind::BankAccount:
        return {"partner_bankszla", "partner_bankszla_", "bankszlsz"};
    case RuleKind::Transaction:
        return {"partner_tranzakcio", "partner_tranzakcio_", "szoveg"};
    case RuleKind::PartnerText:
        return {"partner_partnermegj", "partner_partnermegj_", "partnermegj"};
    case RuleKind::Remark:
        break;
    }
    return {"partner_megj", "partner_megj_", "megj"};
}

// The statement with {t} for the table, {text} for its text column and {x} for the prefix
// of its other columns.
QString Sql(RuleKind kind, const char *text)
{
    // {text} is replaced before {x}. With Transaction, "{x}trtipus" becomes
    // partner_tranzakcio_trtipus and "{text}" becomes partner_tranzakcio_szoveg.
    const RuleTable t = TableOf(kind);
    return QString::fromLatin1(text)
        .replace(QLatin1String("{t}"), QLatin1String(t.table))
        .replace(QLatin1String("{text}"), QLatin1String(t.prefix) + QLatin1String(t.text))
        .replace(QLatin1String("{x}"), QLatin1String(t.prefix));
}

QVariant IdOrNull(qint64 id)
{
    // An id of 0 or below is written as a typed NULL, so a rule without a title stores NULL in its
    // jogcim_id column.
    return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::LongLong));
}

// Deletion times are stored to the second; the same second is compared below.
QDateTime WholeSecond(const QDateTime &at)
{
    // Drops the milliseconds and keeps the date, so 10:15:07.842 becomes 10:15:07. RetireRule's
    // equality test then matches what the column holds.
    QDateTime whole = at;
    whole.setTime(QTime(at.time().hour(), at.time().minute(), at.time().second()));
    return whole;
}

// Marks one live account or transaction rule deleted. The unique key holds the deletion
// time, so a row with the same text and direction deleted in the same second (a
// duplicate rule, typically) already stands for this one: the row is then removed.
void RetireRule(const QSqlDatabase &estate, RuleKind kind, qint64 id, const QDateTime &at)
{
    // Counts other rows with this rule's text and direction that were deleted at exactly `at`.
    // Stamping this row with the same time would repeat their key.
    const bool taken = db::Scalar(estate,
                                  Sql(kind, "SELECT COUNT(*) FROM {t} AS other JOIN {t} AS rule "
                                            "ON other.{text} = rule.{text} AND other.{x}trtipus = rule.{x}trtipus "
                                            "WHERE rule.id = ? AND other.id <> rule.id AND other.{x}torolve = ?"),
                                  {id, at})
                           .toInt()
        > 0;
    // The UPDATE only touches a live row, so retiring a rule that is already deleted changes
    // nothing.
    if (taken)
        db::Exec(estate, Sql(kind, "DELETE FROM {t} WHERE id = ?"), {id});
    else
        db::Exec(estate, Sql(kind, "UPDATE {t} SET {x}torolve = ? WHERE id = ? AND {x}torolve IS NULL"), {at, id});
}

} // namespace

QString DirectionText(const QString &direction)
{
    // Any letter other than E or B, 'M' included, reads as either direction.
    if (direction == QLatin1String("E"))
        return QStringLiteral("Elutalt");
    if (direction == QLatin1String("B"))
        return QStringLiteral("Beérkezett");
    return QStringLiteral("Mindegy");
}

int DirectionIndex(const QString &direction)
{
    // The radio order is B, E, then the rest. Any letter other than B or E selects item 2.
    if (direction == QLatin1String("B"))
        return 0;
    if (direction == QLatin1String("E"))
        return 1;
    return 2;
}

QString DirectionOfIndex(int index)
{
    // Every index other than 0, including 2, gives "E". The index must therefore have passed
    // IdentificationRuleFault first.
    return QString(QLatin1Char(index == 0 ? kDirectionIncoming : kDirectionOutgoing));
}

int RuleTextWidth(RuleKind kind)
{
    return kind == RuleKind::Transaction ? 64 : 32;
}

bool RuleDeletedSoftly(RuleKind kind)
{
    return kind == RuleKind::BankAccount || kind == RuleKind::Transaction;
}

std::optional<Notice> IdentificationRuleFault(const TitleSets &titles, RuleKind kind, int directionIndex, qint64 titleId,
                                              const QString &text)
{
    // A title id of 0 or below goes to TitleDirectionFault as -1 (no title). Only the first fault
    // is returned, so a length fault shows only once the direction passes.
    if (std::optional<Notice> fault = TitleDirectionFault(directionIndex, titleId > 0 ? int(titleId) : -1, titles))
        return fault;
    return TextLengthFault(text, RuleTextWidth(kind));
}

QString FormatAccountNumber(const QString &account)
{
    // Only non-empty, all-digit texts are grouped. "1234567812345678" becomes "12345678-12345678",
    // and a 20-digit number ends in a group of 4.
    if (account.isEmpty() || !IsAllDigits(account))
        return account;
    QStringList groups;
    for (int i = 0; i < account.size(); i += 8)
        groups << account.mid(i, 8);
    return groups.join('-');
}

QList<IdentificationRule> ListRules(const QSqlDatabase &estate, RuleKind kind, qint64 partnerId)
{
    // Deleted rows are left out only for the softly deleted kinds. The other kinds are listed in
    // full.
    const QString live = RuleDeletedSoftly(kind) ? Sql(kind, " AND {x}torolve IS NULL") : QString();
    db::RowReader rows(db::Exec(estate,
                                Sql(kind, "SELECT id, {text} AS rule_text, {x}trtipus AS direction, {x}jogcim_id AS title_id, "
                                          "jogcim_nev FROM {t} LEFT JOIN jogcim ON jogcim_id = {x}jogcim_id WHERE {x}partner_id = ?")
                                    + live + QStringLiteral(" ORDER BY id"),
                                {partnerId}));
    QList<IdentificationRule> rules;
    while (rows.next()) {
        IdentificationRule rule;
        rule.kind = kind;
        rule.id = rows.integer("id");
        rule.partnerId = partnerId;
        rule.text = rows.text("rule_text");
        rule.direction = rows.text("direction");
        // A NULL title reads as 0, the "no title" value that IdOrNull turns back into NULL when
        // the rule is stored.
        rule.titleId = rows.isNull("title_id") ? 0 : rows.integer("title_id");
        rule.titleName = rows.text("jogcim_nev");
        rules.append(rule);
    }
    return rules;
}

qint64 AddRule(const QSqlDatabase &estate, const IdentificationRule &rule)
{
    // REPLACE removes any row that collides on a unique key before inserting. An existing remark
    // or partner-field rule with the same text and direction is therefore replaced, even another
    // partner's.
    return db::Exec(estate,
                    Sql(rule.kind, "REPLACE INTO {t} ({x}partner_id, {text}, {x}trtipus, {x}jogcim_id) VALUES (?, ?, ?, ?)"),
                    {rule.partnerId, rule.text, rule.direction, IdOrNull(rule.titleId)})
        .lastInsertId()
        .toLongLong();
}

bool UpdateRule(const QSqlDatabase &estate, const IdentificationRule &rule)
{
    QString sql = Sql(rule.kind, "UPDATE {t} SET {text} = ?, {x}trtipus = ?, {x}jogcim_id = ?");
    QVariantList values{rule.text, rule.direction, IdOrNull(rule.titleId)};
    // Only remark rules may move to another partner. The other kinds keep their stored partner_id.
    if (rule.kind == RuleKind::Remark) {
        sql += QStringLiteral(", partner_megj_partner_id = ?");
        values << rule.partnerId;
    }
    sql += QStringLiteral(" WHERE id = ?");
    values << rule.id;
    try {
        db::Exec(estate, sql, values);
    } catch (const db::DbError &e) {
        // Error 1062 means another row already holds the text with this direction, and the
        // statement changed nothing, so false is returned. Every other error is rethrown.
        if (e.nativeCode() == kDuplicateKey)
            return false;
        throw;
    }
    return true;
}

void DeleteRule(const QSqlDatabase &estate, RuleKind kind, qint64 id, const QDateTime &at)
{
    if (RuleDeletedSoftly(kind))
        RetireRule(estate, kind, id, WholeSecond(at));
    else
        db::Exec(estate, Sql(kind, "DELETE FROM {t} WHERE id = ?"), {id});
}

void RetirePartnerRules(const QSqlDatabase &estate, qint64 partnerId, const QDateTime &at)
{
    // All rules get the same truncated time. If two of the partner's live rules share text and
    // direction, the first is marked deleted and the second then finds it and is removed.
    for (RuleKind kind : {RuleKind::BankAccount, RuleKind::Transaction}) {
        db::RowReader rows(db::Exec(estate, Sql(kind, "SELECT id FROM {t} WHERE {x}partner_id = ? AND {x}torolve IS NULL ORDER BY id"),
                                    {partnerId}));
        QList<qint64> ids;
        while (rows.next())
            ids << rows.integer("id");
        for (qint64 id : ids)
            RetireRule(estate, kind, id, WholeSecond(at));
    }
}
