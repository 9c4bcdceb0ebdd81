/*
 * Implements the voucher search dialog: a four-column grid over the vouchers that ListCashVouchers
 * returns for the account and kind set by setSource, a type-ahead search edit, and OK and Cancel
 * buttons. A non-spontaneous show resets m_sort, and a click on a column title changes it; both
 * then call reload, which rebuilds the model from m_rows. OK or a double click end the dialog with
 * result 1, Cancel with 2, and the caller reads the pick through chosen().
 */
#include "bank/ui/frmPtBszkeres.h"

#include "core/ui/GuardedAction.h"
#include "core/ui/WindowParts.h"

#include <QHBoxLayout>
#include <QFont>
#include <QHeaderView>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmPtBszkeres::TfrmPtBszkeres(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmPtBszkeres"));
    setWindowTitle(QStringLiteral("Pénztárbizonylat keresése"));
    rows = new QStandardItemModel(0, 4, this);
    rows->setHorizontalHeaderLabels({QStringLiteral("Bizonylatszám"), QStringLiteral("Dátum"), QStringLiteral("Partner"),
                                     QStringLiteral("Bizonylat egyenleg")});
    DBGrid1 = MakeRowGrid(this, "DBGrid1", rows);
    // Pixel widths, one per header label above and in the same order.
    const int widths[] = {150, 90, 200, 130};
    for (int c = 0; c < 4; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    txtKeres = MakeEdit(this, "txtKeres");
    btnKeresOK = MakeButton(this, "btnKeresOK", "OK");
    btnKeresOK->setDefault(true);
    btnKeresCancel = MakeButton(this, "btnKeresCancel", "Mégse");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(MakeLabel(this, "Keresés"));
    bottom->addWidget(txtKeres, 1);
    bottom->addWidget(btnKeresOK);
    bottom->addWidget(btnKeresCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);

    connect(btnKeresOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnKeresCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { done(1); });
    // The type-ahead reads m_sort at each keystroke, so it searches whichever column is sorted
    // now, matching case-sensitively.
    AttachTypeAhead(txtKeres, DBGrid1, [this] { return static_cast<int>(m_sort.column); }, Qt::CaseSensitive);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmPtBszkeres::titleClick);
    FitWindow(this, QSize(640, 420));
}

void TfrmPtBszkeres::setSource(qint64 accountId, const QString &kind)
{
    m_accountId = accountId;
    m_kind = kind;
}

void TfrmPtBszkeres::showEvent(QShowEvent *event)
{
    // Every showing opens sorted by voucher number, the highest first; restoring the window
    // from minimised keeps the list as it was.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    m_sort = CashVoucherListSort::Opening();
    // The old search text matched the previous list, so it is dropped before the reload.
    txtKeres->clear();
    reload();
    QDialog::showEvent(event);
    txtKeres->setFocus();
}

void TfrmPtBszkeres::titleClick(int column)
{
    m_sort.click(static_cast<CashVoucherListColumn>(column));
    txtKeres->clear();
    reload();
}

void TfrmPtBszkeres::reload()
{
    // A failing query leaves an empty grid instead of rows from an earlier account or kind.
    if (!RunGuarded([&] {
        m_rows = ListCashVouchers(m_context.estate(), m_accountId, m_kind, m_sort);
    }))
        m_rows.clear();
    rows->setRowCount(0);
    for (const CashVoucherListRow &row : m_rows) {
        QList<QStandardItem *> cells;
        for (int c = 0; c < 4; ++c)
            cells << new QStandardItem(CashVoucherListCell(row, static_cast<CashVoucherListColumn>(c)));
        // Only the balance column is right-aligned.
        cells[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rows->appendRow(cells);
    }
    // Every title is reset, because the column bolded before may differ from the one sorted now.
    const int sorted = static_cast<int>(m_sort.column);
    for (int c = 0; c < 4; ++c) {
        QFont font = DBGrid1->horizontalHeader()->font();
        font.setBold(c == sorted);
        rows->setHeaderData(c, Qt::Horizontal, font, Qt::FontRole);
    }
    // Selecting the first row lets OK or Enter return a voucher without any click.
    if (!m_rows.isEmpty())
        DBGrid1->selectRow(0);
}

std::optional<CashVoucherListRow> TfrmPtBszkeres::chosen() const
{
    // Rows are appended in m_rows order, so the grid's row number indexes m_rows directly; with no
    // current index the row is -1 and nothing is returned.
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows[row];
}
