/*
 * Builds the shared list window from a ListWindowSetup: the model, the shaded grid and the count
 * label, then one button row of add, change, remove, the setup's own buttons, the optional picker
 * OK and Cancel, a stretch and exit. Subclasses fill rows in opened(), called on each
 * non-spontaneous show, then call listShown to select a row and enable change and remove. Clicks,
 * double clicks and keys all end in the same virtual handlers, and keys and double clicks act only
 * through enabled buttons.
 */
#include "core/ui/ListMaintenanceWindow.h"

#include "core/ui/ShadingDelegate.h"
#include "core/ui/WindowParts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

ListMaintenanceWindow::ListMaintenanceWindow(const ListWindowSetup &setup, QWidget *parent)
    : QWidget(parent, Qt::Window), m_enterChanges(setup.enterChanges), m_insertDeleteKeys(setup.insertDeletesKeys)
{
    setObjectName(QString::fromLatin1(setup.objectName));
    setWindowTitle(setup.title);
    // Closing, the exit button included, deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);

    rows = new QStandardItemModel(this);
    m_grid = MakeRowGrid(this, setup.gridName, rows);
    m_grid->setItemDelegate(new ShadingDelegate(setup.shadingStep, m_grid));
    m_count = new QLabel(this);
    m_count->setObjectName(QString::fromLatin1(setup.countName));

    m_add = MakeButton(this, setup.add.name, setup.add.caption);
    m_change = MakeButton(this, setup.change.name, setup.change.caption);
    m_remove = MakeButton(this, setup.remove.name, setup.remove.caption);
    for (const ListButton &own : setup.own)
        m_own.append(MakeButton(this, own.name, own.caption));
    m_exit = MakeButton(this, setup.exit.name, setup.exit.caption);
    QList<QPushButton *> left{m_add, m_change, m_remove};
    left.append(m_own);
    // Without pickerButtons the picker pointers stay null, so callers of pickerOkButton and
    // pickerCancelButton must allow null.
    if (setup.pickerButtons) {
        m_pickerOk = MakeButton(this, "btnKeresOK", "OK");
        m_pickerCancel = MakeButton(this, "btnKeresCancel", "Mégse");
        left.append({m_pickerOk, m_pickerCancel});
    }

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : left)
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_grid);
    layout->addWidget(m_count);
    FitWindow(this, setup.size);

    connect(m_add, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(m_change, &QPushButton::clicked, this, [this] { changeClicked(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { removeClicked(); });
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    if (setup.doubleClickChanges) {
        // The change button's enabled state gates the double click, so on an empty list, where
        // listShown disabled it, it does nothing.
        connect(m_grid, &QTableView::doubleClicked, this, [this] {
            if (m_change->isEnabled())
                changeClicked();
        });
    }
}

int ListMaintenanceWindow::currentRow() const
{
    const int row = m_grid->currentIndex().row();
    // currentIndex can be invalid (row -1) or past the rows after a reload shrank them; both give
    // -1.
    return row >= 0 && row < rows->rowCount() ? row : -1;
}

void ListMaintenanceWindow::listShown(int at, const QString &countText)
{
    if (at >= 0)
        m_grid->selectRow(at);
    m_count->setText(countText);
    // Add stays enabled; change and remove follow whether any row exists, so zero rows disables
    // both.
    const bool any = rows->rowCount() > 0;
    m_change->setEnabled(any);
    m_remove->setEnabled(any);
}

void ListMaintenanceWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring the window from minimised keeps what it shows; only opening it reloads.
    if (!event->spontaneous())
        opened();
}

void ListMaintenanceWindow::clickIfEnabled(QPushButton *button)
{
    if (button->isEnabled())
        button->click();
}

void ListMaintenanceWindow::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_insertDeleteKeys && (key == Qt::Key_Insert || key == Qt::Key_Delete)) {
        // A disabled button swallows the key: it is not passed on to QWidget.
        clickIfEnabled(key == Qt::Key_Insert ? m_add : m_remove);
        return;
    }
    // Enter acts only while the grid has focus, so in any other control it keeps its default
    // handling.
    if (m_enterChanges && (key == Qt::Key_Return || key == Qt::Key_Enter) && m_grid->hasFocus()) {
        clickIfEnabled(m_change);
        return;
    }
    // Every other key goes to the default handling.
    QWidget::keyPressEvent(event);
}
