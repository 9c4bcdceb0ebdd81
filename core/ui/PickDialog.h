#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

// One column of a pick list.
struct PickColumn {
    QString caption;
    int width = 100;       // pixels
    bool numeric = false;  // sorted as a number ("1 234,50"), not as a text
};

// A search-and-pick list: the rows in a grid sorted by one column, a "Keresés" box that
// selects the first row whose sorted column starts with what is typed, a click on a
// column title sorts by that column, "OK" and "Mégse".
class TfrmPickList : public QDialog {
    Q_OBJECT
public:
    TfrmPickList(QWidget *parent, const QString &objectName, const QString &title, const QList<PickColumn> &columns,
                 const QList<QStringList> &rows, int sortColumn = 0);

    QTableView *grid = nullptr;
    QLineEdit *txtKeres = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnMegse = nullptr;

    // The chosen row's index in the rows given; nothing when no row is selected.
    std::optional<int> chosenRow() const;
    void sortBy(int column);

private:
    QStandardItemModel *m_rows = nullptr;
    QSortFilterProxyModel *m_sorted = nullptr;
    int m_sortColumn = 0;
};

// Shows the list modally; the index of the chosen row, or nothing when cancelled.
std::optional<int> PickFromList(QWidget *parent, const QString &objectName, const QString &title,
                                const QList<PickColumn> &columns, const QList<QStringList> &rows, int sortColumn = 0);
