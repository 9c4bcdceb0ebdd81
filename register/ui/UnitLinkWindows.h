#pragma once

#include "core/ui/WindowContext.h"
#include "register/Ownership.h"

#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>

#include <optional>

// The list of a unit's period links (its owners, its standing proxies): a grid of partners with
// the days they are linked from and to, buttons to add, edit, end or reopen and delete a link,
// a panel asking for the end day, and a check of the periods when the window is closed. The unit
// comes in the property TfrmAlbetetek::kUnitIdProperty. A kind of link gives its rows and its
// writes through the virtual functions.
class TfrmUnitLinks : public QDialog {
    Q_OBJECT
public:
    // What differs between the kinds in the window's make-up.
    struct Layout {
        const char *objectName;
        const char *gridName;
        const char *newCaption; // caption of btnUjTulaj
        QString caption;
        QStringList headers;
        QList<int> widths;
        QSize size;
    };

    QTableView *grid;
    QStandardItemModel *rows;
    QPushButton *btnUjTulaj, *btnTulajMod, *btnErvvege, *btnTetelTorol, *btnClose;
    QWidget *pnlErv;
    QDateEdit *dateRogzit;
    QPushButton *btnErvOK, *btnErvMegse;

    void refresh();
    void btnUjTulajClick();
    void btnTulajModClick();
    void btnErvvegeClick();
    void btnErvOKClick();
    void btnTetelTorolClick();
    void btnCloseClick();

protected:
    // One link as the window keeps it: its id, its end and the texts of its grid row.
    struct Row {
        qint64 id = 0;
        QDate end;
        QList<QStandardItem *> cells;
    };

    const WindowContext m_context;

    TfrmUnitLinks(const WindowContext &context, QWidget *parent, const Layout &layout);

    qint64 unitId() const;
    // The index of the current row in what load() gave, -1 without one.
    int currentRow() const;
    int rowCount() const { return m_ids.size(); }

    // The unit's links in the order shown (throws on a database fault).
    virtual QList<Row> load() = 0;
    // Ask for a new link or the changes of one and write them; false when the user cancelled.
    // `existing` links are listed before the new one.
    virtual bool addLink(int existing) = 0;
    virtual bool editLink(int row) = 0;
    // Ends the link; returns an information to show, if any.
    virtual std::optional<QString> endLink(int row, const QDate &end) = 0;
    virtual void reopenLink(int row) = 0;
    virtual void deleteLink(int row) = 0;
    virtual ownership::ConsistencyResult checkPeriods() const = 0;
    virtual QString inconsistentQuestion(const QDate &day) const = 0;

    void showEvent(QShowEvent *event) override;

private:
    void updateButtons();
    // Runs a write (returning whether it wrote), shows its fault, and lists the links again.
    template <typename Write>
    void write(Write &&action);

    Layout m_layout;
    QList<qint64> m_ids;
    QList<QDate> m_ends;
};

// The dialog of one link: the partner (picked, its id kept hidden), the first valid day and
// "Rögzít" / "Mégse". A kind adds its own rows to `form` before the first valid day and tells
// what keeps the dialog open.
class TfrmUnitLinkDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit *txtPartnernev;
    QPushButton *btnPartner;
    QDateEdit *datErvKezd;
    QPushButton *btnKivalaszt, *btnKeresCancel;

    void setPartner(qint64 id, const QString &name);
    qint64 partnerId() const { return m_partnerId; }
    void btnPartnerClick();

    void done(int result) override;

protected:
    TfrmUnitLinkDialog(const WindowContext &context, QWidget *parent, const char *objectName, const QString &caption,
                       const QString &partnerLabel);

    // Inserts a row before the first valid day.
    void addFormRow(QWidget *label, QWidget *field);
    void addFormRow(const QString &label, QLayout *field);
    // Starts a new entry: the next "Rögzít" is checked again.
    void restart() { m_cancelled = false; }
    // The plain messages that keep the dialog open, in the order shown.
    virtual QStringList problems() const = 0;

private:
    const WindowContext m_context;
    QFormLayout *m_form;
    qint64 m_partnerId = 0;
    bool m_cancelled = false;
};
