#pragma once

#include "register/Ownership.h"
#include "register/ui/UnitLinkWindows.h"

#include <QButtonGroup>
#include <QLabel>

// "Tulajdonos adatok": partner, shares, status and start of an ownership link.
class TfrmUjTulaj : public TfrmUnitLinkDialog {
    Q_OBJECT
public:
    explicit TfrmUjTulaj(const WindowContext &context, QWidget *parent = nullptr);

    QLineEdit *txtTulHanyad, *txtKktgFizhanyad;
    QLabel *lblTulHanyad, *lblKktgFizhanyad;
    QButtonGroup *rgTulajStatusz;

    // Fills the fields; the partner id stays hidden.
    void setEntry(const ownership::OwnerEntry &entry, const QString &partnerName);
    ownership::OwnerEntry entry() const;

protected:
    QStringList problems() const override;

private:
    void statusChanged();
};
