#pragma once

#include "core/report/ReportModel.h"
#include "register/Resolutions.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

class TfrmUjHatarozat;

// "Közgyűlési határozatok": the book of general-meeting resolutions of the open condominium.
class TfrmHatarozat : public QWidget {
    Q_OBJECT
public:
    explicit TfrmHatarozat(QWidget *parent = nullptr);

    QTableView *suiDBGrid1;
    QStandardItemModel *rows;
    QLabel *Panel2;
    QPushButton *btnUjTetel, *btnModTetel, *btnTetelTorol, *suiButton2, *btnAlbetetList, *suiButton1;
    QPushButton *btnKeresOK, *btnKeresCancel;
    TfrmUjHatarozat *dialog;

    void refresh(qint64 select = -1);
    int currentRow() const;
    const QList<Resolution> &resolutions() const { return m_resolutions; }

    void btnUjTetelClick();
    void btnModTetelClick();
    void suiButton2Click();
    void btnTetelTorolClick();
    // The printed book of the listed resolutions.
    report::Document bookReport() const;
    void btnAlbetetListClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<Resolution> m_resolutions;
};
