#pragma once

#include "bank/Statement.h"
#include "core/text/Decimal.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Splitting one item of the bank statement: freely typed rows (single split) or one row per
// owner with the unit owned on the split date (group split). The rows live in memory; the
// statement window replaces its item by them when the split is accepted.
namespace itemsplit {

inline const QString kSingleCaption = QStringLiteral("Bank tételsor bontása");
inline const QString kGroupCaption = QStringLiteral("Bank tételsor csoportos bontása");
inline const QString kRowDialogCaption = QStringLiteral("Bontás módosítása");
inline const QString kNotFullySplit = QStringLiteral("Nincs teljes mértékben szétbontva az eredeti összeg! A különbség: ");
inline const QString kDeleteRowQuestion = QStringLiteral("Töröljem a sort?");
inline const QString kNoPartner = QStringLiteral("Nincs partner kiválasztva !");
inline const QString kAccountOfThisPartner = QStringLiteral("Ez a bankszámlaszám már rögzítve van ehhez a partnerhez !");
inline const QString kAccountOfOtherPartner = QStringLiteral("Ez a bankszámlaszám egy másik partnerhez már rögzítve lett !");
inline const QString kZeroItem = QStringLiteral("Az eredeti tétel 0 értékű!\r\nNincs mit szétosztani!");
inline const QString kOverDistributed = QStringLiteral("A szétosztott összeg nagyobb az eredetinél! Kérem javítsa!");
inline const QString kFarFromItem = QStringLiteral(
    "A szétosztott összeg jelentősen eltér az eredeti összegtől! A különbség nagyobb mint 10%!\r\nBiztosan rögzítsük a tételeket?");
inline const QString kSplitRemark = QStringLiteral(" (Megbontott tétel)");

// One row of a split (mtBanktetbont).
struct SplitRow {
    int number = 0;           // group split: running number of the owner row, from 1
    QDate date;
    qint64 partnerId = -1;
    QString partnerName;
    qint64 unitId = -1;
    QString unitName;
    qint64 titleId = -1;
    QString titleName;
    Decimal amount;           // as entered, positive
    int sign = 1;             // 1 "Beérkezett", -1 "Elutalt"
    Decimal signedAmount;     // amount × sign
    QString remark;
    QString text;
    QString counterAccount;
};

// The item as a new statement item (the counter account is not taken over).
StatementItem ItemOfRow(const SplitRow &row);

// ---- Single split.

struct Totals {
    Decimal split;      // "Bontott érték összesen"
    Decimal difference; // "Különbség"
};

// Sum of the signed values; the difference is the item's amount minus the sum's absolute value,
// so rows adding up with the opposite sign still distribute the item.
Totals SingleTotals(const Decimal &itemAmount, const QList<SplitRow> &rows);
// Empty when the split may be accepted; else the message to show. No tolerance: a difference
// of 0.004 refuses although it shows as 0.00.
QString SingleAcceptMessage(const Decimal &itemAmount, const QList<SplitRow> &rows);

// The statement's items after an accepted single split of items[index]: the item is removed
// and every row appended, tied to the split item's raw line.
void ApplySingleSplit(QList<StatementItem> &items, qsizetype index, const QList<SplitRow> &rows);

// "Rögzítés partnerhez": teaches the row's counter account to its partner and makes the row's
// title and amount the partner's default title and last transfer. Returns the message to
// show (empty when none). Writes in one transaction.
QString TeachPartner(const QSqlDatabase &estate, const SplitRow &row, const QString &amountText);

// ---- Group split.

// A typed or pasted amount: blanks and " Ft" dropped, a comma read as the decimal point,
// rounded to whole forints with halves going to the even neighbour; 0 when it is no number.
Decimal ReadWholeAmount(const QString &text);

// The owners (partner_kinds::kOwner, not deleted) in name order, each with the unit of their first
// link valid on `day` (" ..." after its name when they own more), direction `sign`, no amount.
QList<SplitRow> LoadOwnerRows(const QSqlDatabase &estate, const QDate &day, int sign);
// A new split date: every row's date and unit derived again; amounts stay.
void RederiveUnits(const QSqlDatabase &estate, const QDate &day, QList<SplitRow> &rows);

// Sum of the amounts (not signed); the difference is the item's amount minus the sum.
Totals GroupTotals(const Decimal &itemAmount, const QList<SplitRow> &rows);

// The values of the row editor that every row takes when the group split is accepted.
struct GroupEditor {
    QDate date;
    qint64 titleId = -1;      // -1 when no title is shown
    QString titleName;
    QString text;
    QString remark;
    int sign = 1;             // the item's direction
};
void ApplyEditor(const GroupEditor &editor, QList<SplitRow> &rows);

struct GroupCheck {
    enum Outcome { Accept, ZeroItem, OverDistributed, AskFar };
    Outcome outcome = Accept;
};
GroupCheck CheckGroupSplit(const Decimal &itemAmount, const QList<SplitRow> &rows);

// The statement's items after an accepted group split of items[index]: the undistributed
// remainder stays on the item (with " (Megbontott tétel)" after its remark, in the rows'
// direction), an item fully
// distributed is removed, and every row with an amount becomes a new item.
void ApplyGroupSplit(QList<StatementItem> &items, qsizetype index, const QList<SplitRow> &rows);

// Pastes clipboard text into the amount column from row `firstRow` on: one line per row, its
// first cell read as a whole amount (further cells have no column to go to). Returns the rows
// written.
int PasteAmounts(QList<SplitRow> &rows, int firstRow, const QString &clipboardText);

// The list as the clipboard receives it (lines joined by "\r\n", every cell followed by TAB).
QString GroupListText(const QDate &day, const QList<SplitRow> &rows);
// The same list as a spreadsheet at `path`; false with `error` set when it cannot be written.
bool WriteGroupListXlsx(const QString &path, const QDate &day, const QList<SplitRow> &rows, QString *error);

} // namespace itemsplit
