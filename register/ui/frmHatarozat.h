/*
 * Declares the resolutions window, whose widgets come from ListMaintenanceWindow and whose one
 * dialog serves adding, changing and viewing.
 */
#pragma once

#include "core/report/ReportModel.h"
#include "core/ui/ListMaintenanceWindow.h"
#include "core/ui/WindowContext.h"
#include "register/Resolutions.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

class TfrmUjHatarozat;

// "Közgyűlési határozatok": the book of general-meeting resolutions of the open condominium.
class TfrmHatarozat : public ListMaintenanceWindow {
    Q_OBJECT
public:
    explicit TfrmHatarozat(const WindowContext &context, QWidget *parent = nullptr);

    QTableView *suiDBGrid1;
    QLabel *Panel2;
    QPushButton *btnUjTetel, *btnModTetel, *btnTetelTorol, *suiButton2, *btnAlbetetList, *suiButton1;
    QPushButton *btnKeresOK, *btnKeresCancel;
    // Created in the constructor and reused; its mode chooses what it does.
    TfrmUjHatarozat *dialog;

    // select is a resolution id; -1 keeps the current resolution, and an unknown id selects the
    // first row.
    void refresh(qint64 select = -1);
    const QList<Resolution> &resolutions() const { return m_resolutions; }

    void btnUjTetelClick();
    void btnModTetelClick();
    void suiButton2Click();
    void btnTetelTorolClick();
    // The printed book of the listed resolutions.
    report::Document bookReport() const;
    void btnAlbetetListClick();

protected:
    void opened() override;
    void addClicked() override { btnUjTetelClick(); }
    void changeClicked() override { btnModTetelClick(); }
    void removeClicked() override { btnTetelTorolClick(); }

private:
    const WindowContext m_context;
    QList<Resolution> m_resolutions;
};
