#pragma once

#include "bank/Statement.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <string>

// The identification rules of a condominium read once, with the partners, titles and
// ownerships that turn a rule into an item, so that a whole statement is matched in memory.
// It gives every line the item that the one-line lookups of Matching.h give it: texts are
// compared as the server compares them in the latin2 collation of the rule tables.

// A text's collation weights in latin2_general_ci, one byte per character; nothing when the
// text holds a character that latin2 lacks (the server refuses such a text in a comparison
// with a rule column, so it matches no rule).
std::optional<std::string> Latin2Weights(const QString &text);

class RuleBook {
public:
    // Throws db::DbError.
    static RuleBook Load(const QSqlDatabase &estate);

    // The item of a raw line with its partner, title and unit recognised.
    StatementItem itemOf(const StatementLine &line) const;

private:
    struct Rule {
        std::string text;      // weights of the rule's text
        std::string direction; // weights of its direction ("B", "E", "M")
        qint64 partnerId = 0;  // 0 when the rule's partner is not stored
        qint64 titleId = -1;   // -1 when the rule gives no title
    };
    struct Partner {
        QString name;
        int type = 0;
        std::optional<qint64> titleId; // default title
    };
    struct Ownership {
        qint64 unitId = 0;
        QString unitName;
        QDate from;
        QDate to; // invalid: open
    };
    struct Found {
        qint64 partnerId = -1;
        qint64 titleId = -1;
    };

    static std::optional<Found> FirstContained(const QList<Rule> &rules, const QString &text,
                                               const std::string *direction);

    QHash<std::string, QList<Rule>> m_accounts; // by the account's weights without trailing blanks, in id order
    QList<Rule> m_remarks;
    QList<Rule> m_bankPartners;
    QList<Rule> m_transactions;
    QHash<qint64, Partner> m_partners;
    QHash<qint64, QString> m_titles; // every title, deleted ones too
    QHash<qint64, QList<Ownership>> m_ownerships; // by partner: live units, by unit id
};
