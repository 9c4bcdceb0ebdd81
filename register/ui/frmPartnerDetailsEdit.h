#pragma once

#include "core/ui/WindowContext.h"
#include "register/IdentificationRules.h"
#include "register/TitleChoices.h"
#include "register/PartnerDetails.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

// "Adatok szerkesztése": one page per kind of detail, one page shown for each use.
// "Rögzít" checks the page and closes with 1; "Mégse" closes with 2. The fields keep their
// values between uses; the detail window fills the ones a use shows.
class TfrmPartnerDetailsEdit : public QDialog {
    Q_OBJECT
public:
    enum Page { UnitPage = 0, AddressPage, PhonePage, AccountPage, TransactionPage, RemarkPage, PartnerTextPage };

    explicit TfrmPartnerDetailsEdit(const WindowContext &context, QWidget *parent = nullptr);

    QStackedWidget *pages;
    QPushButton *btnDetailDataPost, *btnDetailDataCancel;

    // Page 0: the unit link.
    QLineEdit *txtAlbetet, *txtAlbetetId;
    QPushButton *btnAlbetet;
    QLineEdit *txtTulajHanyad, *txtKktgHanyad;           // the link's shares
    QLineEdit *txtSzabadTulajHanyad, *txtSzabadKktgHanyad; // "Függőben lévő hányadok"
    QLineEdit *txtSajatTulajHanyad, *txtSajatKktgHanyad;   // the part of the free shares the link holds
    // Page 1: the mailing address.
    QLineEdit *txtIrsz, *txtVaros, *txtCim, *txtCimMegnevezes, *txtCimId;
    QPlainTextEdit *mmoCimMegjegyzes;
    QLabel *lblCimTipus;
    QCheckBox *chkAlapertelmezett;
    // Page 2: a phone number.
    QLineEdit *txtTelMegnevezes, *txtTelefonszam;
    QComboBox *cbxTelTipus;

    // Pages 3 to 6: an identification rule.
    struct RuleFields {
        QLineEdit *text = nullptr;
        QComboBox *jogcim = nullptr;
        QButtonGroup *direction = nullptr; // 0 "Beérkezett", 1 "Elutalt", 2 "Mindegy"
    };
    RuleFields ruleFields(RuleKind kind) const;
    static int PageOf(RuleKind kind);

    // Shows one page and makes it the active one.
    void ShowPage(int page);
    int page() const { return pages->currentIndex(); }

    void SetTitleChoices(const QList<TitleChoice> &titles);
    void SetPhoneTypes(const QList<PhoneType> &types);

    // Page 0 after a unit is chosen: its caption and free shares.
    void UnitChosen(qint64 unitId);
    // Page 1 and 2 values.
    PartnerAddress address() const;
    void setAddress(const PartnerAddress &address);
    PartnerPhone phone() const;
    void setPhone(const PartnerPhone &phone);
    // Pages 3 to 6: fill for a new rule (empty, "Beérkezett", no title) or a stored one.
    void setRule(const IdentificationRule &rule);
    IdentificationRule rule(RuleKind kind) const;
    Decimal ownerShare() const;
    Decimal payingShare() const;

    void btnDetailDataPostClick();
    void btnAlbetetClick();

private:
    const WindowContext m_context;
    QWidget *unitPage();
    QWidget *addressPage();
    QWidget *phonePage();
    QWidget *rulePage(RuleKind kind, const char *textCaption);
    void shareLeft(bool owner);

    RuleFields m_rules[4];
    QList<TitleChoice> m_titles;
};
