#pragma once

#include "core/ui/WindowContext.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTreeWidget>

class TfrmUjJogcim;

// "Jogcímek karbantartása": the ledger-title tree of the current condominium with the
// name and transaction fees of the selected title, adding, deleting, moving, and copying
// the tree of another condominium. The rules live in register/Jogcim*.h.
class TfrmJogcim : public QDialog {
    Q_OBJECT
public:
    explicit TfrmJogcim(const WindowContext &context, QWidget *parent = nullptr);

    QTreeWidget *AcsopTree;
    QLineEdit *txtAcsopNev, *txtAcsid, *txtCsekkdijNev, *txtCsekkdij_1, *txtCsekkdij_2;
    QDateEdit *dateCsekkdij_datum;
    QPushButton *btnHozzaad, *btnAcsopDel, *btnSorrendUp, *btnsorrendDown, *btnFelSzint, *btnLeSzint, *btnModosit, *btnImport;
    TfrmUjJogcim *frmUjJogcim;

    // The node of a title in the tree, or nullptr.
    QTreeWidgetItem *itemOf(qint64 id) const;
    // The title shown in the panel (0 before any title is selected).
    qint64 shownId() const;
    // Selects a title's node, which fills the panel.
    void selectTitle(qint64 id);

    void btnHozzaadClick();
    void btnAcsopDelClick();
    void btnModositClick();
    void btnSorrendUpClick();
    void btnsorrendDownClick();
    void btnFelSzintClick();
    void btnLeSzintClick();
    void btnImportClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    const WindowContext m_context;
    QSqlDatabase estate() const;
    int claimLevel() const;
    qint64 selectedId() const;
    // Rebuilds the tree from the database, keeping the open branches, and selects a title.
    void reload(qint64 select);
    void showTitle(qint64 id);
    void clearPanel();
    void afterMove(qint64 id, bool moved);
    void titlesChanged();
    // Runs a step; a database error is shown and the tree reloaded.
    template <typename Step>
    void guarded(Step step);
};
