/*
 * Builds a modal search-and-pick dialog over rows of text. The rows go into a standard item model,
 * each cell tagged with its row's index in the given list and whether its column is numeric. A
 * sort proxy between that model and the grid orders them. sortBy picks the sort column, bolds its
 * caption and selects the first row. chosenRow reads the tag back, so the caller gets its own row
 * numbers whatever the order shown.
 */
#include "core/ui/PickDialog.h"

#include "core/text/Decimal.h"
#include "core/ui/WindowParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kRowIndexRole = Qt::UserRole + 1;
constexpr int kNumericRole = Qt::UserRole + 2;

// A list number ("1 234,50", "-7") as a decimal; texts that are not numbers sort first.
std::optional<Decimal> ListNumber(QString text)
{
    // Spaces and no-break spaces are dropped and the comma becomes a point, so "1 234,50" parses
    // as 1234.50.
    text.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(text);
}

class PickSortModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        // The numeric flag is the same for every cell of a column, so checking the left cell is
        // enough; text columns use the locale's collation.
        if (!left.data(kNumericRole).toBool())
            return QString::localeAwareCompare(left.data().toString(), right.data().toString()) < 0;
        const std::optional<Decimal> a = ListNumber(left.data().toString());
        const std::optional<Decimal> b = ListNumber(right.data().toString());
        // When either side is not a number, a non-number sorts before a number and two non-numbers
        // count as equal: "abc" < "5" is true, "5" < "abc" is false.
        if (!a || !b)
            return !a && b;
        return *a < *b;
    }
};

} // namespace

TfrmPickList::TfrmPickList(QWidget *parent, const QString &objectName, const QString &title,
                           const QList<PickColumn> &columns, const QList<QStringList> &rows, int sortColumn)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    m_rows = new QStandardItemModel(0, int(columns.size()), this);
    QStringList captions;
    for (const PickColumn &column : columns)
        captions << column.caption;
    m_rows->setHorizontalHeaderLabels(captions);
    for (int r = 0; r < rows.size(); ++r) {
        QList<QStandardItem *> items;
        // rows[r].value(c) leaves a cell empty when a row is shorter than the column list.
        for (int c = 0; c < columns.size(); ++c) {
            auto *item = new QStandardItem(rows[r].value(c));
            item->setData(r, kRowIndexRole);
            item->setData(columns[c].numeric, kNumericRole);
            if (columns[c].numeric)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        m_rows->appendRow(items);
    }
    m_sorted = new PickSortModel(this);
    m_sorted->setSourceModel(m_rows);

    grid = MakeRowGrid(this, "grdLista", m_sorted);
    // The starting width is the column widths plus 40: columns of 100 and 150 give 290.
    int width = 40;
    for (int c = 0; c < columns.size(); ++c) {
        grid->setColumnWidth(c, columns[c].width);
        width += columns[c].width;
    }
    txtKeres = MakeEdit(this, "txtKeres");
    btnOK = MakeButton(this, "btnOK", "OK");
    btnOK->setDefault(true);
    btnMegse = MakeButton(this, "btnMegse", "Mégse");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(MakeLabel(this, "Keresés"));
    bottom->addWidget(txtKeres);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnMegse);
    layout->addLayout(bottom);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnMegse, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &QTableView::doubleClicked, this, &QDialog::accept);
    // Clearing the search text keeps an old search from being matched against the new sort column.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        txtKeres->clear();
        sortBy(column);
    });
    // The lambda reads m_sortColumn on each use, so the type-ahead follows later sortBy calls.
    AttachTypeAhead(txtKeres, grid, [this] { return m_sortColumn; });
    // Must come after the grid is made, since sortBy uses it.
    sortBy(sortColumn);
    FitWindow(this, QSize(width, 420));
}

void TfrmPickList::sortBy(int column)
{
    m_sortColumn = column;
    m_sorted->sort(column, Qt::AscendingOrder);
    // The header font is set on the source model, so only the sorted column's caption shows bold.
    for (int c = 0; c < m_rows->columnCount(); ++c) {
        QFont font = grid->font();
        font.setBold(c == column);
        m_rows->setHeaderData(c, Qt::Horizontal, font, Qt::FontRole);
    }
    // On an empty list nothing is selected, and chosenRow then gives nothing.
    if (m_sorted->rowCount() > 0)
        grid->selectRow(0);
}

std::optional<int> TfrmPickList::chosenRow() const
{
    const QModelIndex current = grid->currentIndex();
    // A current cell whose row is not selected counts as no choice.
    if (!current.isValid() || !grid->selectionModel()->isRowSelected(current.row(), {}))
        return std::nullopt;
    // The stored tag, not the proxy's row number, is the index in the caller's rows.
    return current.data(kRowIndexRole).toInt();
}

std::optional<int> PickFromList(QWidget *parent, const QString &objectName, const QString &title,
                                const QList<PickColumn> &columns, const QList<QStringList> &rows, int sortColumn)
{
    TfrmPickList dialog(parent, objectName, title, columns, rows, sortColumn);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenRow();
}
