#pragma once

#include "core/ui/WindowContext.h"
#include "register/UnitList.h"
#include "register/ui/UnitPicker.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TfrmAlbetetAdatok;
class TfrmBrowse;
class UnitGridDelegate;
class UnitListModel;

// "Albetétek": the live units of the open condominium with their owners, proxies,
// payment mode, ratio values and current common-cost amounts; new, change and soft
// deletion of units, their owners and proxies windows and the printed list.
//
// The main menu shows it as a list (Tag counted, "OK" hidden). Other windows use it as
// their modal unit picker through ShowUnitPicker (UnitPicker.h): "OK" reports the unit of
// the current row through unitPicked and ends with kResultOK. It takes a use of the
// shared qryAlbetetek while shown; every time it hides it copies the number of
// live units and their floor area into the condominium's hazak row, releases that use
// and counts its Tag down. Closing it in any way frees it.
class TfrmAlbetetek : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResultOK = 1;
    static constexpr int kResultCancel = 2;
    // The owners and proxies windows read the unit from this property.
    static constexpr const char *kUnitIdProperty = "albetet_id";

    explicit TfrmAlbetetek(const WindowContext &context, QWidget *parent = nullptr);
    ~TfrmAlbetetek() override;

    QPushButton *btnUjAlbetet, *btnModAlbetet, *btnAlbetetTulajok, *suiButton1, *btnAlbetetList, *btnTetelTorol;
    QPushButton *btnKeresOK, *btnKeresCancel, *btnClose;
    QCheckBox *cbxCim, *cbxTulajdonos, *cbxMeghatalmazott, *cbxFizmod, *cbxTulajdonsagok, *cbxKktgTetelek, *cbxKktg;
    QLineEdit *txtKeres;
    QPlainTextEdit *suiDBMemo1;
    QTableView *dbgAlbetet;
    TfrmAlbetetAdatok *frmAlbetetAdatok;

    const UnitList &list() const;
    int currentRow() const;
    qint64 currentId() const;
    void selectRow(int row);
    void selectUnit(qint64 id);
    // The list window of the last "Listázás".
    TfrmBrowse *lastList() const { return m_browse; }

    void btnUjAlbetetClick();
    void btnModAlbetetClick();
    void btnTetelTorolClick();
    void btnAlbetetListClick();
    void btnAlbetetTulajokClick();
    void suiButton1Click();
    void btnKeresOKClick();
    // A click on a column title: sorts by it, then by the previously sorted field.
    void dbgAlbetetTitleClick(int column);
    // Width of the visible columns plus the frame, between 900 and the screen's width.
    void FitWidth();
    // Reloads the list of a shown window, keeping the row (another window changed what it
    // shows, such as the common cost after an allocation).
    Q_INVOKABLE void RefreshData();

signals:
    void unitPicked(const PickedUnit &unit);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const WindowContext m_context;
    void buildButtons();
    void buildColumnBoxes();
    void buildGrid();
    void layOut();
    void connectControls();
    void loadList();
    void reloadKeepingRow();
    void applyColumns();
    void setButtons();
    void showNote();
    void saveNote();
    void leave(bool quiet);
    void refreshUnitsDataset();
    void openUnitWindow(const QString &className);
    // Runs the unit dialog, which saves its unit (id) before it closes; the modal result.
    int execSavingUnit(qint64 *id);

    UnitListModel *m_model;
    UnitGridDelegate *m_delegate;
    TfrmBrowse *m_browse = nullptr;
    QString m_sortField;
    QString m_previousSortField;
    bool m_sorted = false;
    bool m_shown = false;
    bool m_holdsUnits = false;
    qint64 m_noteUnit = -1; // the unit whose note the memo shows
};
