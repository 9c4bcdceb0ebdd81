/*
 * Matches statement lines to partners, titles and units in memory, comparing texts the way the
 * server's latin2_general_ci collation does. Latin2Weights turns a text into one weight byte per
 * character, using a map built once from the ISO-8859-2 decoding of every byte. RuleBook::Load
 * reads the four rule sets, then every partner, every title and the live ownerships. itemOf tries
 * the rule sets in a fixed order: exact counter-account first, then containment in the remark, the
 * bank partner and the transaction text. The first matching rule gives the partner and title, and
 * an owner's dated item also gets the unit owned on that date.
 */
#include "bank/RuleBook.h"

#include "bank/Matching.h"
#include "core/books/Codes.h"
#include "core/platform/CodePage.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QSqlQuery>

#include <array>

namespace {

// The weight of every latin2 byte in latin2_general_ci: letters weigh the same in both
// cases, some accented letters the same as their base letter (ö as o, ü and ű as u), and
// the bytes without a letter above 126 all the same.
constexpr std::array<unsigned char, 256> kLatin2Weights = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x44, 0x45, 0x48, 0x49, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x53, 0x54, 0x56,
    0x58, 0x59, 0x5A, 0x5B, 0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x68, 0x69, 0x6A, 0x6B, 0x6C,
    0x6D, 0x41, 0x44, 0x45, 0x48, 0x49, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x53, 0x54, 0x56,
    0x58, 0x59, 0x5A, 0x5B, 0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x6E, 0x6F, 0x70, 0x71, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0x42, 0xFF, 0x52, 0xFF, 0x51, 0x5C, 0xFF, 0xFF, 0x5D, 0x5B, 0x5E, 0x65, 0xFF, 0x67, 0x66,
    0xFF, 0x42, 0xFF, 0x52, 0xFF, 0x51, 0x5C, 0xFF, 0xFF, 0x5D, 0x5B, 0x5E, 0x65, 0xFF, 0x67, 0x66,
    0x5A, 0x43, 0x43, 0x43, 0x43, 0x51, 0x46, 0x45, 0x47, 0x49, 0x4A, 0x49, 0x49, 0x4E, 0x4E, 0x48,
    0xFF, 0x55, 0x54, 0x57, 0x56, 0x56, 0x56, 0xFF, 0x5A, 0x5F, 0x5F, 0x5F, 0x5F, 0x63, 0x5E, 0xFF,
    0x5A, 0x43, 0x43, 0x43, 0x43, 0x51, 0x46, 0x45, 0x47, 0x49, 0x4A, 0x49, 0x49, 0x4E, 0x4E, 0x48,
    0xFF, 0x55, 0x54, 0x57, 0x56, 0x56, 0x56, 0xFF, 0x5A, 0x5F, 0x5F, 0x5F, 0x5F, 0x63, 0x5E, 0xFF,
};

// Unicode character → weight, for the characters latin2 holds.
const QHash<char16_t, unsigned char> &WeightOfCharacter()
{
    // A static local, so the map is built on the first call only, and C++ runs that initialisation
    // once even when threads race. A byte whose decoding fails, or decodes to anything other than
    // a single UTF-16 unit, gets no entry, so its character makes Latin2Weights return nothing.
    static const QHash<char16_t, unsigned char> weights = [] {
        QHash<char16_t, unsigned char> map;
        for (int byte = 0; byte < 256; ++byte) {
            const std::optional<QByteArray> utf8 =
                ToUtf8From(QByteArray(1, static_cast<char>(byte)), QByteArrayLiteral("ISO-8859-2"));
            const QString character = utf8 ? QString::fromUtf8(*utf8) : QString();
            if (character.size() == 1)
                map.insert(character.at(0).unicode(), kLatin2Weights[static_cast<size_t>(byte)]);
        }
        return map;
    }();
    return weights;
}

// Trailing blanks do not count when two texts are compared for equality.
std::string WithoutTrailingBlanks(std::string weights)
{
    // Strips space bytes from the end of a weight string. The key of m_accounts and the lookup
    // into it both go through this trimming, so an account stored with trailing blanks still
    // equals the same account without them.
    while (!weights.empty() && weights.back() == ' ')
        weights.pop_back();
    return weights;
}

bool EqualWeights(const std::string &a, const std::string &b)
{
    return WithoutTrailingBlanks(a) == WithoutTrailingBlanks(b);
}

} // namespace

std::optional<std::string> Latin2Weights(const QString &text)
{
    const QHash<char16_t, unsigned char> &weights = WeightOfCharacter();
    std::string result;
    // One weight per QChar. A character outside the basic plane takes two QChars, neither of which
    // is in the map, so the whole text yields nothing. An empty text yields an empty string, not
    // nothing.
    result.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        const auto weight = weights.constFind(c.unicode());
        if (weight == weights.constEnd())
            return std::nullopt;
        result.push_back(static_cast<char>(*weight));
    }
    return result;
}

RuleBook RuleBook::Load(const QSqlDatabase &estate)
{
    RuleBook book;
    // The live rules whose partner and title are not deleted (a missing one passes), in id order.
    auto readRules = [&estate](const QString &sql, auto add) {
        // The caller's add lambda decides which container a rule joins, so all four rule sets
        // share this reading and its null handling.
        db::RowReader rows(db::Exec(estate, sql));
        while (rows.next()) {
            if (rows.isNull("rule_text"))
                continue; // a rule without text matches nothing
            Rule rule;
            rule.text = Latin2Weights(rows.text("rule_text")).value_or(std::string());
            rule.direction = rows.isNull("direction") ? std::string("\xff\xff", 2) // matches no direction
                                                      : Latin2Weights(rows.text("direction")).value_or(std::string());
            rule.partnerId = rows.isNull("rule_partner") ? 0 : rows.integer("rule_partner");
            // -1 tells itemOf to fall back on the partner's default title.
            rule.titleId = rows.isNull("rule_title") ? -1 : rows.integer("rule_title");
            add(rule);
        }
    };
    // Builds the query for a rule table whose columns share its name as prefix. For example,
    // partner_megj reads partner_megj_trtipus, joins on partner_megj_partner_id and
    // partner_megj_jogcim_id, and orders by partner_megj.id. Only deleted partners and titles are
    // filtered.
    auto contained = [](const QString &table, const QString &textColumn) {
        return QStringLiteral("SELECT %3 AS rule_text, %2trtipus AS direction, partner_id AS rule_partner, jogcim_id AS rule_title FROM %1 "
                              "LEFT JOIN partner ON partner_id = %2partner_id LEFT JOIN jogcim ON jogcim_id = %2jogcim_id "
                              "WHERE partner.partner_torolve IS NULL AND jogcim.jogcim_torolve IS NULL ORDER BY %1.id")
            .arg(table, table + QLatin1Char('_'), textColumn);
    };
    // Account rules are keyed by their weights without trailing blanks. itemOf finds them by exact
    // equality, while the other three sets are searched by containment.
    readRules(QStringLiteral("SELECT partner_bankszla_bankszlsz AS rule_text, partner_bankszla_trtipus AS direction, partner_id AS rule_partner, "
                             "jogcim_id AS rule_title "
                             "FROM partner_bankszla LEFT JOIN partner ON partner_id = partner_bankszla_partner_id "
                             "LEFT JOIN jogcim ON jogcim_id = partner_bankszla_jogcim_id "
                             "WHERE partner_bankszla_torolve IS NULL AND partner.partner_torolve IS NULL "
                             "AND jogcim.jogcim_torolve IS NULL ORDER BY partner_bankszla.id"),
              [&book](const Rule &rule) { book.m_accounts[WithoutTrailingBlanks(rule.text)] << rule; });
    readRules(contained(QStringLiteral("partner_megj"), QStringLiteral("partner_megj_megj")),
              [&book](const Rule &rule) { book.m_remarks << rule; });
    readRules(contained(QStringLiteral("partner_partnermegj"), QStringLiteral("partner_partnermegj_partnermegj")),
              [&book](const Rule &rule) { book.m_bankPartners << rule; });
    // Transaction rules give their own partner and title columns.
    readRules(QStringLiteral("SELECT partner_tranzakcio_szoveg AS rule_text, partner_tranzakcio_trtipus AS direction, "
                             "partner_tranzakcio_partner_id AS rule_partner, partner_tranzakcio_jogcim_id AS rule_title "
                             "FROM partner_tranzakcio "
                             "LEFT JOIN partner ON partner_id = partner_tranzakcio_partner_id "
                             "LEFT JOIN jogcim ON jogcim_id = partner_tranzakcio_jogcim_id "
                             "WHERE partner_tranzakcio_torolve IS NULL AND partner.partner_torolve IS NULL "
                             "AND jogcim.jogcim_torolve IS NULL ORDER BY partner_tranzakcio.id"),
              [&book](const Rule &rule) { book.m_transactions << rule; });

    // Every partner is read, deleted ones too. The rule queries have already dropped the rules of
    // deleted partners.
    db::RowReader partners(db::Exec(estate, QStringLiteral("SELECT partner_id, partner_nev, partner_tip_id, partner_jogcim_id FROM partner")));
    while (partners.next())
        book.m_partners.insert(partners.integer("partner_id"),
                               Partner{partners.text("partner_nev"), partners.int32("partner_tip_id"),
                                       partners.isNull("partner_jogcim_id") ? std::nullopt
                                                                  : std::optional<qint64>(partners.integer("partner_jogcim_id"))});
    db::RowReader titles(db::Exec(estate, QStringLiteral("SELECT jogcim_id, jogcim_nev FROM jogcim")));
    while (titles.next())
        book.m_titles.insert(titles.integer("jogcim_id"), titles.text("jogcim_nev"));
    // Only live units with a start date are read, grouped by partner and ordered by unit id. When
    // several ownerships cover a date, itemOf therefore takes the one with the lowest unit id.
    db::RowReader ownerships(db::Exec(estate, QStringLiteral(
        "SELECT partner_albetet_partner_id, albetet_id, albetet_nev, partner_albetet_ervkezd, partner_albetet_ervvege "
        "FROM albetetek JOIN partner_albetet ON partner_albetet_albetet_id = albetet_id "
        "WHERE albetetek.albetet_torolve IS NULL AND partner_albetet_ervkezd IS NOT NULL ORDER BY albetet_id")));
    while (ownerships.next())
        book.m_ownerships[ownerships.integer("partner_albetet_partner_id")]
            << Ownership{ownerships.integer("albetet_id"), ownerships.text("albetet_nev"), ownerships.date("partner_albetet_ervkezd"),
                         ownerships.date("partner_albetet_ervvege")};
    return book;
}

std::optional<RuleBook::Found> RuleBook::FirstContained(const QList<Rule> &rules, const QString &text,
                                                        const std::string *direction)
{
    // A null text stands for a NULL column, which matches nothing. An empty but non-null text is
    // still searched.
    if (text.isNull())
        return std::nullopt; // compared with NULL
    const std::optional<std::string> weights = Latin2Weights(text);
    if (!weights)
        return std::nullopt;
    // The weight string of "M", the direction that suits both credits and debits, computed once.
    static const std::string both = *Latin2Weights(QStringLiteral("M"));
    for (const Rule &rule : rules) {
        // With no direction, as for transaction rules, every rule is tried. Otherwise a rule is
        // skipped unless its direction is "M" or the line's own letter, so a rule read with a null
        // direction never passes.
        if (direction && !EqualWeights(rule.direction, both) && !EqualWeights(rule.direction, *direction))
            continue;
        // A rule matches when its weights occur anywhere in the text's weights. Characters with
        // equal weight, such as the two cases of a letter, therefore match each other.
        if (weights->find(rule.text) != std::string::npos)
            return Found{rule.partnerId, rule.titleId};
    }
    return std::nullopt;
}

StatementItem RuleBook::itemOf(const StatementLine &line) const
{
    StatementItem item = UnmatchedItemOf(line);
    item.titleId = -1;
    item.unitId = -1;
    // The line's direction as weights: an amount of -2500 gives "E", and an amount of 0 or more
    // gives "B".
    const std::string direction = *Latin2Weights(QString(DirectionLetter(line)));
    static const std::string both = *Latin2Weights(QStringLiteral("M"));

    std::optional<Found> found;
    // An empty counter-account, or one with a character latin2 lacks, skips straight to the text
    // rules. Otherwise the first account rule in id order whose direction is "M" or the line's
    // letter wins.
    if (!item.counterAccount.isEmpty()) {
        if (const std::optional<std::string> account = Latin2Weights(item.counterAccount)) {
            const auto rules = m_accounts.constFind(WithoutTrailingBlanks(*account));
            if (rules != m_accounts.constEnd())
                for (const Rule &rule : *rules)
                    if (EqualWeights(rule.direction, both) || EqualWeights(rule.direction, direction)) {
                        found = Found{rule.partnerId, rule.titleId};
                        break;
                    }
        }
    }
    // Tried in this order: remark, bank partner, then transaction text. The transaction rules
    // ignore direction.
    if (!found)
        found = FirstContained(m_remarks, UpperAsciiLetters(line.remark), &direction);
    if (!found)
        found = FirstContained(m_bankPartners, UpperAsciiLetters(line.bankPartner), &direction);
    if (!found)
        found = FirstContained(m_transactions, UpperAsciiLetters(line.transactionText), nullptr);
    if (!found)
        return item;

    item.partnerId = found->partnerId;
    const auto partner = m_partners.constFind(found->partnerId);
    if (partner == m_partners.constEnd())
        return item;
    // A rule without title takes the partner's default title, or 0 when the partner has none. A
    // rule title missing from m_titles ends the match with the title left at -1.
    if (found->titleId < 0) {
        item.titleId = partner->titleId.value_or(0);
        item.titleName = partner->titleId ? m_titles.value(*partner->titleId) : QString();
    } else {
        const auto title = m_titles.constFind(found->titleId);
        if (title == m_titles.constEnd())
            return item;
        item.titleId = found->titleId;
        item.titleName = *title;
    }
    item.partnerName = partner->name;
    // Units are looked up only for owner partners and dated lines. Both ends of an ownership are
    // inclusive, and an invalid end means the ownership is still open.
    if (partner->type == partner_kinds::kOwner && item.date.isValid()) {
        for (const Ownership &ownership : m_ownerships.value(found->partnerId)) {
            if (ownership.from <= item.date && (!ownership.to.isValid() || ownership.to >= item.date)) {
                item.unitId = ownership.unitId;
                item.unitName = ownership.unitName;
                break;
            }
        }
    }
    return item;
}
