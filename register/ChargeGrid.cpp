/*
 * Keeps the consumption and legal charge entry grid in memory and holds its text helpers. reset
 * sizes a units-by-items amount matrix and hides every column. setAmount and setText round each
 * value on the way in, so every stored amount is whole forints. The total row is never stored;
 * amount() sums it on each read. paste, clipboardText and cellsToRecord work only on the visible
 * columns, in their column order.
 */
#include "register/ChargeGrid.h"

#include "core/db/SqlLiterals.h"

#include <algorithm>

using charges::ChargeCell;
using charges::ChargeItem;
using charges::ChargeUnit;

void ChargeGrid::reset(const QList<ChargeItem> &items, const QList<ChargeUnit> &units)
{
    m_items = items;
    m_units = units;
    // Each unit row gets one default Decimal per item, which the header describes as 0.
    m_amounts = QList<QList<Decimal>>(units.size(), QList<Decimal>(items.size()));
    m_visible = QList<bool>(items.size(), false);
}

Decimal ChargeGrid::amount(int row, int item) const
{
    // The item is checked first, so the total row's sum never indexes past a row's end.
    if (item < 0 || item >= m_items.size())
        return {};
    // This is tested before the unit bounds because the total row's index equals units.size() and
    // would fail them.
    if (isTotalRow(row)) {
        Decimal sum;
        for (const QList<Decimal> &amounts : m_amounts)
            sum += amounts[item];
        return sum;
    }
    if (row < 0 || row >= m_units.size())
        return {};
    return m_amounts[row][item];
}

void ChargeGrid::setAmount(int row, int item, const Decimal &value)
{
    if (row < 0 || row >= m_units.size() || item < 0 || item >= m_items.size())
        return;
    m_amounts[row][item] = RoundHalfEven(value);
}

void ChargeGrid::setVisible(int item, bool visible)
{
    if (item >= 0 && item < m_visible.size())
        m_visible[item] = visible;
}

QList<int> ChargeGrid::visibleItems() const
{
    QList<int> shown;
    for (int i = 0; i < m_visible.size(); ++i)
        if (m_visible[i])
            shown << i;
    return shown;
}

void ChargeGrid::setNote(int row, const QString &note)
{
    if (row >= 0 && row < m_units.size())
        m_units[row].note = note;
}

int ChargeGrid::paste(int row, int item, const QString &text)
{
    if (row < 0 || row >= m_units.size() || !isVisible(item))
        return 0;
    const QList<int> shown = visibleItems();
    const qsizetype firstColumn = shown.indexOf(item);
    QString normalised = text;
    // "\r\n" is replaced before lone "\r", so a Windows line end becomes one break and not two.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalised.split(QLatin1Char('\n'));
    // "1\t2\n" splits into "1\t2" and ""; dropping the empty last entry leaves one line. An empty
    // text leaves no lines and returns 0.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line break after the last line
    int filled = 0;
    for (const QString &line : lines) {
        if (row + filled >= m_units.size())
            break;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Cells map onto visible columns only, so a hidden item between two visible ones is
        // skipped and cells past the last visible column are lost.
        for (qsizetype c = 0; c < cells.size() && firstColumn + c < shown.size(); ++c)
            setText(row + filled, shown[firstColumn + c], cells[c]);
        // Every line counts as a filled row, even an empty one.
        ++filled;
    }
    return filled;
}

int ChargeGrid::findUnit(const QString &text) const
{
    for (int row = 0; row < m_units.size(); ++row)
        if (m_units[row].name.startsWith(text, Qt::CaseSensitive))
            return row;
    return -1;
}

QString ChargeGrid::clipboardText(int type, const QDate &date) const
{
    const QChar tab = QLatin1Char('\t');
    const QChar lineEnd = QLatin1Char('\n');
    const QList<int> shown = visibleItems();
    // Each header line ends with a TAB before its line feed, just as the unit lines do.
    QString text = charges::FamilyOf(type).word + QStringLiteral(" kötelezettségek") + tab + lineEnd;
    text += QStringLiteral("Dátum: ") + DateToDotText(date) + tab + lineEnd;
    text += QStringLiteral("Albetét") + tab + QStringLiteral("Tulajdonos") + tab;
    for (int item : shown)
        text += m_items[item].name + tab;
    text += lineEnd;
    for (int row = 0; row < m_units.size(); ++row) {
        text += m_units[row].name + tab + m_units[row].owners + tab;
        for (int item : shown)
            text += m_amounts[row][item].toString() + tab;
        text += lineEnd;
    }
    return text;
}

QList<ChargeCell> ChargeGrid::cellsToRecord() const
{
    QList<ChargeCell> cells;
    const QList<int> shown = visibleItems();
    // Zero amounts and hidden columns are left out, even where a hidden column still holds a
    // non-zero amount.
    for (int row = 0; row < m_units.size(); ++row)
        for (int item : shown)
            if (!m_amounts[row][item].isZero())
                cells.append({m_units[row].id, m_items[item].id, m_items[item].name, m_amounts[row][item]});
    return cells;
}

Decimal RoundHalfEven(const Decimal &value)
{
    Decimal rounded = value.rounded(0);
    static const Decimal half = Decimal::fromUnits(5, 1);
    const bool odd = !Decimal::divide(rounded, 2, 1).isWhole();
    // With 2.5 and rounded(0) giving 3, the distance is exactly half and 3 is odd, so subtracting
    // the sign gives 2. With -2.5 giving -3, the result is -2. With 3.5 giving 4, 4 is even and
    // stays.
    if ((rounded - value).abs() == half && odd)
        rounded -= Decimal(value.signum());
    return rounded;
}

Decimal ReadGridAmount(const QString &text)
{
    QString cleaned;
    // Every whitespace character is removed, so "12 500 Ft" becomes "12500Ft" before the suffix is
    // cut.
    for (QChar c : text)
        if (!c.isSpace())
            cleaned += c;
    if (cleaned.endsWith(QStringLiteral("Ft")))
        cleaned.chop(2);
    // "1,5" becomes "1.5", which rounds to 2.
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<Decimal> value = Decimal::parse(cleaned);
    if (!value)
        return {};
    return RoundHalfEven(*value);
}

int ChargeColumnWidth(const QStringList &texts)
{
    // The 13-character floor gives a minimum width of 117 pixels.
    qsizetype longest = 13;
    for (const QString &text : texts)
        longest = std::max(longest, text.size());
    return 9 * int(longest);
}

