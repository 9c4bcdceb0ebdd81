#pragma once

#include "register/Ownership.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// "Tulajdonos adatok": partner, shares, status and start of an ownership link.
class TfrmUjTulaj : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUjTulaj(QWidget *parent = nullptr);

    QLineEdit *txtPartnernev;
    QPushButton *btnPartner;
    QLineEdit *txtTulHanyad, *txtKktgFizhanyad;
    QLabel *lblTulHanyad, *lblKktgFizhanyad;
    QButtonGroup *rgTulajStatusz;
    QDateEdit *datErvKezd;
    QPushButton *btnKivalaszt, *btnKeresCancel;

    // Fills the fields; the partner id stays hidden.
    void setEntry(const ownership::OwnerEntry &entry, const QString &partnerName);
    ownership::OwnerEntry entry() const;
    void setPartner(qint64 id, const QString &name);
    void btnPartnerClick();

    void done(int result) override;

private:
    void statusChanged();
    qint64 m_partnerId = 0;
    bool m_cancelled = false;
};
