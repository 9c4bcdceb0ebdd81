#pragma once

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QSize>
#include <QStandardItemModel>
#include <QString>
#include <QTableView>
#include <QWidget>

// A button of a list window: its component name and caption.
struct ListButton {
    const char *name;
    const char *caption;
};

// How a list window is built: its names, size and shading, the buttons of its own and the
// keys it answers.
struct ListWindowSetup {
    const char *objectName;
    QString title;
    QSize size;
    int shadingStep;
    const char *gridName = "suiDBGrid1";
    const char *countName = "Panel2";
    ListButton add{"btnUjTetel", "Új tétel"};
    ListButton change{"btnModTetel", "Módosítás"};
    ListButton remove{"btnTetelTorol", "Törlés"};
    QList<ListButton> own = {}; // between delete and exit
    ListButton exit{"suiButton1", "Kilép"};
    bool pickerButtons = false; // the OK and Cancel of the list layout, for a window that is never a picker
    bool doubleClickChanges = true; // a double click on a row changes it, when change is enabled
    bool enterChanges = false;      // Enter in the grid changes the current row, when change is enabled
    bool insertDeletesKeys = false; // Insert adds and Delete deletes, when enabled
};

// The skeleton of a window that keeps a list of the open condominium's records: a row of
// buttons (new, change, delete, the window's own, then exit at the right) over a grid of
// whole rows and a count line. The list is loaded when the window is opened, not when it is
// restored from minimised.
class ListMaintenanceWindow : public QWidget {
    Q_OBJECT
public:
    QStandardItemModel *rows;

    // The current row of the grid, or -1 when there is none among the listed rows.
    int currentRow() const;

protected:
    explicit ListMaintenanceWindow(const ListWindowSetup &setup, QWidget *parent = nullptr);

    // Loads the list when the window is opened.
    virtual void opened() = 0;
    virtual void addClicked() = 0;
    virtual void changeClicked() = 0;
    virtual void removeClicked() = 0;

    // After the rows are filled: selects row `at` (none when negative), shows the count line
    // and lets change and delete act on a list that is not empty.
    void listShown(int at, const QString &countText);

    QTableView *grid() const { return m_grid; }
    QLabel *countLine() const { return m_count; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *changeButton() const { return m_change; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *exitButton() const { return m_exit; }
    // The window's own buttons in the order of the setup.
    QPushButton *ownButton(int index) const { return m_own.at(index); }
    QPushButton *pickerOkButton() const { return m_pickerOk; }
    QPushButton *pickerCancelButton() const { return m_pickerCancel; }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void clickIfEnabled(QPushButton *button);

    QTableView *m_grid;
    QLabel *m_count;
    QPushButton *m_add, *m_change, *m_remove, *m_exit;
    QList<QPushButton *> m_own;
    QPushButton *m_pickerOk = nullptr, *m_pickerCancel = nullptr;
    bool m_enterChanges, m_insertDeleteKeys;
};
