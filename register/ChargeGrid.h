#pragma once

#include "core/text/Decimal.h"
#include "register/ConsumptionCharges.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Whole forints, halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
Decimal RoundHalfEven(const Decimal &value);

// A typed or pasted amount: blanks and a trailing "Ft" removed, a decimal comma or point,
// rounded by RoundHalfEven; 0 when the text is not a number.
Decimal ReadGridAmount(const QString &text);

// A column's width in pixels: 9 per character of its longest text, at least 13 characters.
int ChargeColumnWidth(const QStringList &texts);

// The entry grid of consumption-based and legal charges, in memory: one row per unit
// with a whole-forint amount per item of the family, and a last row "Összesen" that
// belongs to no unit and carries the column sums. An item's amounts are recorded only
// while its column is visible.
class ChargeGrid {
public:
    static inline const QString kTotalCaption = QStringLiteral("Összesen");
    // Items beyond this many get no check box and stay hidden.
    static constexpr int kMaxSwitchableItems = 6;

    // Every amount 0, every item column hidden.
    void reset(const QList<charges::ChargeItem> &items, const QList<charges::ChargeUnit> &units);

    const QList<charges::ChargeItem> &items() const { return m_items; }
    const QList<charges::ChargeUnit> &units() const { return m_units; }
    int rowCount() const { return int(m_units.size()) + 1; }
    int totalRow() const { return int(m_units.size()); }
    bool isTotalRow(int row) const { return row == totalRow(); }

    // A unit's amount, or on the total row the sum over the units.
    Decimal amount(int row, int item) const;
    // Stores a unit's amount rounded to whole forints (halves to the even neighbour);
    // the total row takes nothing.
    void setAmount(int row, int item, const Decimal &value);
    // A typed or pasted text read as ReadGridAmount does.
    void setText(int row, int item, const QString &text) { setAmount(row, item, ReadGridAmount(text)); }

    bool isVisible(int item) const { return m_visible.value(item); }
    void setVisible(int item, bool visible);
    // Visible items in column order.
    QList<int> visibleItems() const;

    void setNote(int row, const QString &note);

    // Pastes a clipboard text at a unit row and a visible item column: its lines go to
    // this and the following unit rows (never the total row), its TAB-separated cells to
    // this and the following visible item columns; the rest is dropped. Returns the
    // number of rows filled.
    int paste(int row, int item, const QString &text);

    // The first unit row whose name begins with text (letter case respected), or -1.
    int findUnit(const QString &text) const;

    // The clipboard text: the family's title, "Dátum: " + date, the captions of the
    // visible columns and one line per unit with their values, every value followed
    // by a TAB, lines ending with a line feed.
    QString clipboardText(int type, const QDate &date) const;

    // The non-zero amounts of visible items, by unit row and within a row by column.
    QList<charges::ChargeCell> cellsToRecord() const;

private:
    QList<charges::ChargeItem> m_items;
    QList<charges::ChargeUnit> m_units;
    QList<QList<Decimal>> m_amounts; // [unit row][item]
    QList<bool> m_visible;
};
