#pragma once

#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// "Meghatalmazott adatok": partner and start of a standing proxy.
class TfrmUjMeghatalmazott : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUjMeghatalmazott(QWidget *parent = nullptr);

    QLineEdit *txtPartnernev;
    QPushButton *btnPartner;
    QDateEdit *datErvKezd;
    QPushButton *btnKivalaszt, *btnKeresCancel;

    void setEntry(qint64 partnerId, const QString &partnerName, const QDate &start);
    qint64 partnerId() const { return m_partnerId; }
    void btnPartnerClick();

    void done(int result) override;

private:
    qint64 m_partnerId = 0;
    bool m_cancelled = false;
};
