/*
 * A non-modal list window over the rows of its own TfrmFrmUtils. The table view shows mtTemp
 * through a ListTableModel with a shading delegate. The print and spreadsheet buttons hand their
 * work to the utils object, and a click on a column title goes to the model's TitleClick. FormShow
 * reloads the contents: it refreshes the model, sets the column widths and shows the row count. It
 * runs when the window is opened (not when it is restored) and when ShowList is called on a window
 * that is already visible. applyColumnWidths records the widths the grid took, so GridWidths can
 * tell untouched columns from those the user resized.
 */
#include "core/ui/frmBrowse.h"

#include "core/ui/ListTableModel.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/frmFrmUtils.h"
#include "core/ui/WindowParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmBrowse::TfrmBrowse(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmBrowse"));
    setWindowTitle(QStringLiteral("Megtekintés"));
    FitWindow(this, QSize(900, 600));

    // Utils is a child of this window and points back through Browse. This lets SetupBrowse reach
    // ColumnsChanged, and lets the print ask for GridWidths.
    Utils = new TfrmFrmUtils(context, this);
    Utils->Browse = this;

    lblListafej = new QLabel(this);
    lblListafej->setObjectName(QStringLiteral("lblListafej"));
    QFont headingFont = lblListafej->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    lblListafej->setFont(headingFont);

    mmoBrowseDet = new QPlainTextEdit(this);
    mmoBrowseDet->setObjectName(QStringLiteral("mmoBrowseDet"));
    mmoBrowseDet->setReadOnly(true);
    mmoBrowseDet->setMaximumHeight(60);

    // The model is given the address of Utils->mtTemp, so the grid shows the very rows the
    // producing window appends there.
    dsStat = new ListTableModel(&Utils->mtTemp, this);
    dsStat->setObjectName(QStringLiteral("dsStat"));
    shading = new ShadingDelegate(GridShading::kListStep, this);
    dbgBrowse = new QTableView(this);
    dbgBrowse->setObjectName(QStringLiteral("dbgBrowse"));
    dbgBrowse->setModel(dsStat);
    dbgBrowse->setItemDelegate(shading);
    dbgBrowse->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row height is the font's line height plus 4 pixels; a 16-pixel line gives 20-pixel rows.
    dbgBrowse->verticalHeader()->setDefaultSectionSize(dbgBrowse->fontMetrics().height() + 4);
    dbgBrowse->verticalHeader()->hide();
    dbgBrowse->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A minimum of 0 lets SetColumnWidths give a column fewer pixels than the header's default
    // minimum.
    dbgBrowse->horizontalHeader()->setMinimumSectionSize(0);
    dbgBrowse->horizontalHeader()->setSectionsClickable(true);
    dbgBrowse->horizontalHeader()->setHighlightSections(false);

    btnPrint = MakeButton(this, "btnPrint", "Nyomtat");
    btnExcel = MakeButton(this, "btnExcel", "Excel");
    btnLeosztRogzit = MakeButton(this, "btnLeosztRogzit", "Bezár");

    suiStatusBar1 = new QStatusBar(this);
    suiStatusBar1->setObjectName(QStringLiteral("suiStatusBar1"));
    suiStatusBar1->setSizeGripEnabled(false);
    statusPanel = new QLabel(this);
    statusPanel->setObjectName(QStringLiteral("statusPanel"));
    // Stretch factor 1 lets the one panel take the whole width of the bar.
    suiStatusBar1->addWidget(statusPanel, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnExcel);
    buttons->addStretch();
    buttons->addWidget(btnLeosztRogzit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblListafej);
    layout->addWidget(mmoBrowseDet);
    layout->addWidget(dbgBrowse, 1);
    layout->addLayout(buttons);
    layout->addWidget(suiStatusBar1);

    connect(btnPrint, &QPushButton::clicked, this, &TfrmBrowse::btnPrintClick);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmBrowse::btnExcelClick);
    connect(btnLeosztRogzit, &QPushButton::clicked, this, &TfrmBrowse::btnLeosztRogzitClick);
    connect(dbgBrowse->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmBrowse::dbgBrowseTitleClick);
}

void TfrmBrowse::ShowList()
{
    // A window that is already visible gets no show event, so it is reloaded here. A hidden one is
    // reloaded through showEvent when show() opens it.
    if (isVisible())
        FormShow();
    show();
    raise();
    activateWindow();
}

void TfrmBrowse::ShowTitledList(const QString &title, const QStringList &lines,
                                const std::optional<QString> &spreadsheetHeader)
{
    const QString joined = lines.join(QLatin1Char('\n'));
    Utils->qrldbCim = title;
    Utils->mmodbFej = lines;
    // With no header given, a title "A" and lines "B", "C" give "A\nB\nC"; with no lines the
    // header is just "A".
    Utils->ExcelHeaderText = spreadsheetHeader ? *spreadsheetHeader
                             : lines.isEmpty() ? title
                                               : title + QLatin1Char('\n') + joined;
    setWindowTitle(title);
    lblListafej->setText(title);
    mmoBrowseDet->setPlainText(joined);
    ShowList();
}

void TfrmBrowse::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring the window from minimised keeps what it shows; only opening it reloads.
    if (!event->spontaneous())
        FormShow();
}

void TfrmBrowse::FormShow()
{
    dsStat->Refresh();
    applyColumnWidths();
    statusPanel->setText(kRowCountText + QString::number(Utils->mtTemp.rowCount()));
}

void TfrmBrowse::ColumnsChanged()
{
    dsStat->Refresh();
    applyColumnWidths();
}

void TfrmBrowse::applyColumnWidths()
{
    const ListTable &table = Utils->mtTemp;
    QHeaderView *header = dbgBrowse->horizontalHeader();
    QList<int> widths;
    // A column whose gridWidth is 0 or less is hidden and is passed width 0. For example,
    // gridWidths 60, 0, -5 pass 60, 0, 0 and hide the last two.
    for (int c = 0; c < table.columnCount(); ++c) {
        const int width = table.column(c).gridWidth();
        header->setSectionHidden(c, width <= 0);
        widths.append(std::max(width, 0));
    }
    SetColumnWidths(dbgBrowse, widths);
    // The widths are read back after SetColumnWidths, since the header may differ from what was
    // asked; these are what GridWidths compares against.
    m_shownWidths.clear();
    for (int c = 0; c < table.columnCount(); ++c)
        m_shownWidths.append(header->sectionSize(c));
    FitWindowToGrid(this, dbgBrowse, 900);
}

QList<int> TfrmBrowse::GridWidths() const
{
    QList<int> widths;
    const ListTable &table = Utils->mtTemp;
    const QHeaderView *header = dbgBrowse->horizontalHeader();
    for (int c = 0; c < table.columnCount(); ++c) {
        // A column still as wide as applyColumnWidths left it counts as untouched. For example, a
        // column asked for 60 and shown at 64 reports its gridWidth while it stays at 64, and
        // reports 90 once the user drags it to 90.
        const bool asShown = c < m_shownWidths.size() && header->sectionSize(c) == m_shownWidths.at(c);
        widths.append(header->isSectionHidden(c) ? 0 : asShown ? table.column(c).gridWidth() : header->sectionSize(c));
    }
    return widths;
}

void TfrmBrowse::btnPrintClick()
{
    Utils->btnListaDbClick();
}

void TfrmBrowse::btnExcelClick()
{
    Utils->btnDbExcelClick();
}

void TfrmBrowse::btnLeosztRogzitClick()
{
    close();
}

void TfrmBrowse::dbgBrowseTitleClick(int column)
{
    dsStat->TitleClick(column);
}
