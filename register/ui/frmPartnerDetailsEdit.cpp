/*
 * Builds a dialog of seven stacked pages (a unit link with its shares, a mailing address, a phone
 * number, and four identification-rule pages made by one factory) and moves values between those
 * widgets and PartnerAddress, PartnerPhone and IdentificationRule values. The stack index of each
 * page equals its Page value, while the widgets of the rule pages sit in m_rules indexed by
 * int(RuleKind); KindOfPage and PageOf translate between the two orders. On the unit page, editing
 * a share passes it through shareLeft, which rebalances the read-only free shares against the
 * hidden shares the link already holds. "Rögzít" checks only the page being shown and closes with
 * 1 when it passes, and "Mégse" closes with 2.
 */
#include "register/ui/frmPartnerDetailsEdit.h"

#include "core/books/TitleSets.h"
#include "core/platform/MessageBoxes.h"
#include "core/text/TextUtils.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/WindowParts.h"
#include "register/ui/UnitPicker.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Reads a share edit as a decimal. It trims the text and accepts a comma as the decimal mark, so "
// 12,5" reads as 12.5. Text that Decimal::parse gives no value for reads as 0.
Decimal ShareOf(const QLineEdit *edit)
{
    QString text = edit->text().trimmed();
    text.replace(',', '.');
    return Decimal::parse(text).value_or(Decimal(0));
}

// Writes a share with the argument 1 to toString, so every share field is filled the same way by
// UnitChosen and shareLeft.
void SetShare(QLineEdit *edit, const Decimal &value)
{
    edit->setText(value.toString(1));
}

// A maxLength of 0 or less sets no character limit here. The rule-page text edits rely on this.
QLineEdit *Edit(QWidget *parent, const char *name, int maxLength = 0)
{
    QLineEdit *edit = MakeEdit(parent, name);
    if (maxLength > 0)
        SetMaxCharacters(edit, maxLength);
    return edit;
}

// The validator takes up to three digits, optionally followed by '.' or ',' and at most one more
// digit. "100", "12,5" and "7." are accepted, but "1000" and "1.25" are not. The free fields and
// the hidden own fields are made read-only because only code fills them.
QLineEdit *ShareEdit(QWidget *parent, const char *name, bool readOnly = false)
{
    QLineEdit *edit = Edit(parent, name);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}([.,]\\d?)?")), edit));
    edit->setAlignment(Qt::AlignRight);
    edit->setReadOnly(readOnly);
    return edit;
}

// A lookup box's items: none (0), then the choices, and a stored choice the list lacks.
void FillTitles(QComboBox *box, const QList<TitleChoice> &titles, qint64 keepId = 0, const QString &keepName = {})
{
    // Index 0 always holds an empty text with the id 0, so "no title" reads back as titleId 0.
    box->clear();
    box->addItem(QString(), qint64(0));
    for (const TitleChoice &title : titles)
        box->addItem(title.name, title.id);
    // A stored title missing from the current choices is appended under its name, or as "#id" when
    // it has no name, so that opening a stored rule does not silently switch its title.
    if (keepId > 0 && box->findData(keepId) < 0)
        box->addItem(keepName.isEmpty() ? QStringLiteral("#%1").arg(keepId) : keepName, keepId);
    // keepId 0 finds the empty entry at index 0. A positive keepId is always present after the
    // append above. Any other value gives -1 from findData, which max turns into 0.
    box->setCurrentIndex(std::max(0, box->findData(keepId)));
}

// Maps a stack index to a rule kind. Every page not listed, PartnerTextPage included, gives
// PartnerText. It is only reached from the rule-page branch of btnDetailDataPostClick.
RuleKind KindOfPage(int page)
{
    switch (page) {
    case TfrmPartnerDetailsEdit::AccountPage:
        return RuleKind::BankAccount;
    case TfrmPartnerDetailsEdit::TransactionPage:
        return RuleKind::Transaction;
    case TfrmPartnerDetailsEdit::RemarkPage:
        return RuleKind::Remark;
    default:
        return RuleKind::PartnerText;
    }
}

} // namespace

TfrmPartnerDetailsEdit::TfrmPartnerDetailsEdit(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmPartnerDetailsEdit"));
    setWindowTitle(QStringLiteral("Adatok szerkesztése"));

    // Pages are added in the order of the Page enum, so pages->currentIndex() can be compared with
    // UnitPage through PartnerTextPage directly.
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    pages->addWidget(unitPage());
    pages->addWidget(addressPage());
    pages->addWidget(phonePage());
    pages->addWidget(rulePage(RuleKind::BankAccount, "Számlaszám:"));
    pages->addWidget(rulePage(RuleKind::Transaction, "Tranzakció szöveg:"));
    pages->addWidget(rulePage(RuleKind::Remark, "Karaktersorozat:"));
    pages->addWidget(rulePage(RuleKind::PartnerText, "Karaktersorozat:"));

    // "Rögzít" is the default button, so Enter posts the page. Cancel is kept from becoming the
    // default.
    btnDetailDataPost = MakeButton(this, "btnDetailDataPost", "Rögzít");
    btnDetailDataPost->setDefault(true);
    btnDetailDataCancel = MakeButton(this, "btnDetailDataCancel", "Mégse");
    btnDetailDataCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnDetailDataPost);
    buttons->addWidget(btnDetailDataCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    FitWindow(this, QSize(460, 300));

    connect(btnDetailDataPost, &QPushButton::clicked, this, &TfrmPartnerDetailsEdit::btnDetailDataPostClick);
    // Result 2 is distinct from the 1 that a successful post passes to CloseSaved.
    connect(btnDetailDataCancel, &QPushButton::clicked, this, [this] { done(2); });
}

QWidget *TfrmPartnerDetailsEdit::unitPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Albetét adatok"));
    txtAlbetet = Edit(page, "txtAlbetet");
    // The unit name is read-only: only UnitChosen sets it, from the picker, together with the
    // hidden id.
    txtAlbetet->setReadOnly(true);
    btnAlbetet = MakeButton(page, "btnAlbetet", "...");
    btnAlbetet->setAutoDefault(false);
    // The unit picker comes with the units window; without it no unit can be chosen here.
    btnAlbetet->setEnabled(FormRegistry::Has(QStringLiteral("TfrmAlbetetek")));
    // Holds the chosen unit's id as text. CheckUnitLink reads it, and it stays empty when the unit
    // has no caption.
    txtAlbetetId = Edit(page, "txtAlbetetId");
    txtAlbetetId->hide();
    txtTulajHanyad = ShareEdit(page, "txtTulajHanyad");
    txtKktgHanyad = ShareEdit(page, "txtKktgHanyad");
    txtSzabadTulajHanyad = ShareEdit(page, "txtSzabadTulajHanyad", true);
    txtSzabadKktgHanyad = ShareEdit(page, "txtSzabadKktgHanyad", true);
    // The hidden own shares record the part of the free pool this link already holds. shareLeft
    // needs them to compute the new free share.
    txtSajatTulajHanyad = ShareEdit(page, "txtSajatTulajHanyad", true);
    txtSajatKktgHanyad = ShareEdit(page, "txtSajatKktgHanyad", true);
    txtSajatTulajHanyad->hide();
    txtSajatKktgHanyad->hide();

    auto *unit = new QHBoxLayout;
    unit->addWidget(txtAlbetet, 1);
    unit->addWidget(btnAlbetet);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Albetét:"), unit);
    form->addRow(QStringLiteral("Tulajdoni %:"), txtTulajHanyad);
    form->addRow(QStringLiteral("Közös költség fizetés megosztási hányad:"), txtKktgHanyad);
    auto *free = new QGroupBox(QStringLiteral("Függőben lévő hányadok"), page);
    auto *freeForm = new QFormLayout(free);
    freeForm->addRow(QStringLiteral("Tulajdoni %:"), txtSzabadTulajHanyad);
    freeForm->addRow(QStringLiteral("Megosztási hányad:"), txtSzabadKktgHanyad);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(free);
    layout->addWidget(txtAlbetetId);
    layout->addWidget(txtSajatTulajHanyad);
    layout->addWidget(txtSajatKktgHanyad);
    layout->addStretch();

    connect(btnAlbetet, &QPushButton::clicked, this, &TfrmPartnerDetailsEdit::btnAlbetetClick);
    // Leaving a share edit rebalances that pair only: the owner pair for the ownership share, and
    // the paying pair for the cost-sharing share.
    connect(txtTulajHanyad, &QLineEdit::editingFinished, this, [this] { shareLeft(true); });
    connect(txtKktgHanyad, &QLineEdit::editingFinished, this, [this] { shareLeft(false); });
    return page;
}

QWidget *TfrmPartnerDetailsEdit::addressPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Cím adatok"));
    // Each address edit is limited to the length its kAddress constant gives.
    txtIrsz = Edit(page, "txtIrsz", kAddressZipLength);
    txtVaros = Edit(page, "txtVaros", kAddressCityLength);
    txtCim = Edit(page, "txtCim", kAddressStreetLength);
    txtCimMegnevezes = Edit(page, "txtCimMegnevezes", kAddressNameLength);
    mmoCimMegjegyzes = new QPlainTextEdit(page);
    mmoCimMegjegyzes->setObjectName(QStringLiteral("mmoCimMegjegyzes"));
    lblCimTipus = new QLabel(QStringLiteral("Levelezési cím"), page);
    lblCimTipus->setObjectName(QStringLiteral("lblCimTipus"));
    chkAlapertelmezett = new QCheckBox(QStringLiteral("Alapértelmezett cím"), page);
    chkAlapertelmezett->setObjectName(QStringLiteral("chkAlapertelmezett"));
    // The default-address box is hidden, and posting the address page always ticks it.
    chkAlapertelmezett->hide();
    // Holds the stored address id. It is empty for a new address, and address() then reads it as
    // 0.
    txtCimId = Edit(page, "txtCimId");
    txtCimId->hide();
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Irsz:"), txtIrsz);
    form->addRow(QStringLiteral("Város:"), txtVaros);
    form->addRow(QStringLiteral("Cím:"), txtCim);
    form->addRow(QStringLiteral("Megnevezés:"), txtCimMegnevezes);
    form->addRow(QStringLiteral("Megjegyzés:"), mmoCimMegjegyzes);
    form->addRow(QStringLiteral("Cím típusa:"), lblCimTipus);
    form->addRow(chkAlapertelmezett);
    form->addRow(txtCimId);
    return page;
}

QWidget *TfrmPartnerDetailsEdit::phonePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Telefonszám adatok"));
    txtTelMegnevezes = Edit(page, "txtTelMegnevezes", kPhoneNameLength);
    txtTelefonszam = Edit(page, "txtTelefonszam", kPhoneNumberLength);
    cbxTelTipus = new QComboBox(page);
    cbxTelTipus->setObjectName(QStringLiteral("cbxTelTipus"));
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Megnevezés:"), txtTelMegnevezes);
    form->addRow(QStringLiteral("Telefonszám:"), txtTelefonszam);
    form->addRow(QStringLiteral("Telefon típus:"), cbxTelTipus);
    return page;
}

QWidget *TfrmPartnerDetailsEdit::rulePage(RuleKind kind, const char *textCaption)
{
    static const char *const kPageNames[] = {"Bankszámla adatok", "Tranzakció adatok", "Partnermező-hozzárendelés",
                                             "Megjegyzés-hozzárendelés"};
    static const char *const kSuffix[] = {"Bankszla", "Tranzakcio", "PartnerMegj", "Megj"};
    // k indexes both name tables and m_rules, so those tables follow RuleKind's numeric order, not
    // the order the pages are added to the stack.
    const int k = int(kind);
    auto *page = new QWidget;
    page->setObjectName(QString::fromUtf8(kPageNames[k]));
    RuleFields &f = m_rules[k];
    // The text edits take longer texts than the columns, so the length check can say by how much.
    f.text = Edit(page, QStringLiteral("txtSzoveg%1").arg(QLatin1String(kSuffix[k])).toLatin1().constData());
    f.jogcim = new QComboBox(page);
    f.jogcim->setObjectName(QStringLiteral("cbxJogcim%1").arg(QLatin1String(kSuffix[k])));
    // The button group is not a widget. It is parented to the page so that it lives as long as the
    // radios it numbers.
    f.direction = new QButtonGroup(page);
    auto *box = new QGroupBox(QStringLiteral("Tranzakció típusa:"), page);
    box->setObjectName(QStringLiteral("rgTrTipus%1").arg(QLatin1String(kSuffix[k])));
    auto *radios = new QHBoxLayout(box);
    const char *captions[] = {"Beérkezett", "Elutalt", "Mindegy"};
    // The radio ids 0 to 2 are the values that DirectionIndex and DirectionOfIndex convert to and
    // from a rule direction.
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(captions[i]), box);
        f.direction->addButton(radio, i);
        radios->addWidget(radio);
    }
    auto *form = new QFormLayout(page);
    form->addRow(QString::fromUtf8(textCaption), f.text);
    form->addRow(QStringLiteral("Jogcím:"), f.jogcim);
    form->addRow(box);
    return page;
}

// Inverse of KindOfPage. PartnerText breaks out to the shared return, which also gives
// PartnerTextPage for any value outside the four cases.
int TfrmPartnerDetailsEdit::PageOf(RuleKind kind)
{
    switch (kind) {
    case RuleKind::BankAccount:
        return AccountPage;
    case RuleKind::Transaction:
        return TransactionPage;
    case RuleKind::Remark:
        return RemarkPage;
    case RuleKind::PartnerText:
        break;
    }
    return PartnerTextPage;
}

TfrmPartnerDetailsEdit::RuleFields TfrmPartnerDetailsEdit::ruleFields(RuleKind kind) const
{
    // Returns the struct by value: a copy of the three widget pointers, which still point at the
    // live widgets.
    return m_rules[int(kind)];
}

void TfrmPartnerDetailsEdit::ShowPage(int page)
{
    pages->setCurrentIndex(page);
}

void TfrmPartnerDetailsEdit::SetTitleChoices(const QList<TitleChoice> &titles)
{
    // The titles are kept so that setRule can refill a box later. Every box is filled now with
    // nothing selected.
    m_titles = titles;
    for (const RuleFields &f : m_rules)
        FillTitles(f.jogcim, titles);
}

void TfrmPartnerDetailsEdit::SetPhoneTypes(const QList<PhoneType> &types)
{
    // The phone types have no empty entry, so the first type is selected whenever the list is not
    // empty.
    cbxTelTipus->clear();
    for (const PhoneType &type : types)
        cbxTelTipus->addItem(type.name, type.id);
}

void TfrmPartnerDetailsEdit::UnitChosen(qint64 unitId)
{
    RunGuarded([&] {
        const std::optional<QString> caption = UnitCaption(m_context.estate(), unitId);
        txtAlbetet->setText(caption.value_or(QString()));
        // The id is set only when a caption was found. An unknown unit therefore leaves the id
        // empty, and CheckUnitLink receives 0.
        txtAlbetetId->setText(caption ? QString::number(unitId) : QString());
        const FreeShares free = UnitFreeShares(m_context.estate(), unitId);
        // OpeningShare splits each free share into starting own and free values. The visible share
        // and the hidden own field get the same value, so the first shareLeft starts from the
        // share just shown.
        const ShareField owner = OpeningShare(free.owner);
        const ShareField paying = OpeningShare(free.paying);
        SetShare(txtTulajHanyad, owner.own);
        SetShare(txtSajatTulajHanyad, owner.own);
        SetShare(txtSzabadTulajHanyad, owner.free);
        SetShare(txtKktgHanyad, paying.own);
        SetShare(txtSajatKktgHanyad, paying.own);
        SetShare(txtSzabadKktgHanyad, paying.free);
        // The fields are still filled when the unit has no free share left. The message only
        // warns.
        if (free.exhausted())
            ShowPlainMessage(kUnitFullyAssigned);
    });
}

void TfrmPartnerDetailsEdit::shareLeft(bool owner)
{
    QLineEdit *share = owner ? txtTulajHanyad : txtKktgHanyad;
    QLineEdit *free = owner ? txtSzabadTulajHanyad : txtSzabadKktgHanyad;
    QLineEdit *own = owner ? txtSajatTulajHanyad : txtSajatKktgHanyad;
    // The field is built from the current free and own values, and TakeShare is asked to make the
    // typed share the new own share.
    ShareField field{ShareOf(free), ShareOf(own)};
    if (!TakeShare(field, ShareOf(share))) {
        // On refusal, the free and own fields keep their old values while the typed share stays in
        // its edit. Posting then checks it through CheckUnitLink.
        ShowPlainMessage(owner ? kNoFreeOwnerShare : kNoFreePayingShare);
        return;
    }
    // On success both values are written back, so the next edit of the same share starts from the
    // rebalanced pair.
    SetShare(free, field.free);
    SetShare(own, field.own);
}

Decimal TfrmPartnerDetailsEdit::ownerShare() const
{
    return ShareOf(txtTulajHanyad);
}

Decimal TfrmPartnerDetailsEdit::payingShare() const
{
    return ShareOf(txtKktgHanyad);
}

PartnerAddress TfrmPartnerDetailsEdit::address() const
{
    PartnerAddress a;
    // An empty or non-numeric id text gives 0 from toLongLong, which marks a new address.
    a.id = txtCimId->text().toLongLong();
    a.zip = txtIrsz->text();
    a.city = txtVaros->text();
    a.street = txtCim->text();
    a.name = txtCimMegnevezes->text();
    a.remark = mmoCimMegjegyzes->toPlainText();
    a.isDefault = chkAlapertelmezett->isChecked();
    return a;
}

void TfrmPartnerDetailsEdit::setAddress(const PartnerAddress &a)
{
    // An id of 0 or less is shown as empty, so it reads back as 0 through address().
    txtCimId->setText(a.id > 0 ? QString::number(a.id) : QString());
    txtIrsz->setText(a.zip);
    txtVaros->setText(a.city);
    txtCim->setText(a.street);
    txtCimMegnevezes->setText(a.name);
    mmoCimMegjegyzes->setPlainText(a.remark);
    chkAlapertelmezett->setChecked(a.isDefault);
}

PartnerPhone TfrmPartnerDetailsEdit::phone() const
{
    PartnerPhone p;
    p.number = txtTelefonszam->text();
    p.name = txtTelMegnevezes->text();
    // The type is read from the item data. An empty box gives an invalid QVariant, which toInt
    // turns into 0.
    p.typeId = cbxTelTipus->currentData().toInt();
    return p;
}

void TfrmPartnerDetailsEdit::setPhone(const PartnerPhone &p)
{
    txtTelefonszam->setText(p.number);
    txtTelMegnevezes->setText(p.name);
    // A typeId that is not in the list selects the first type instead of leaving the box without a
    // selection.
    cbxTelTipus->setCurrentIndex(std::max(0, cbxTelTipus->findData(p.typeId)));
}

void TfrmPartnerDetailsEdit::setRule(const IdentificationRule &rule)
{
    // The widgets are chosen by the rule's own kind, so the caller must show the matching page
    // through PageOf.
    const RuleFields &f = m_rules[int(rule.kind)];
    if (rule.kind == RuleKind::BankAccount) {
        // An account learnt from a statement may hold other characters than digits; the
        // edit then takes it as it is, so that saving does not cut it down to its digits.
        ShowAccount(f.text, rule.text);
    } else {
        f.text->setText(rule.text);
    }
    f.direction->button(DirectionIndex(rule.direction))->setChecked(true);
    // The title box is refilled for every rule, so a stored title that is no longer among the
    // choices is added back and selected.
    FillTitles(f.jogcim, m_titles, rule.titleId, rule.titleName);
}

IdentificationRule TfrmPartnerDetailsEdit::rule(RuleKind kind) const
{
    const RuleFields &f = m_rules[int(kind)];
    IdentificationRule r;
    r.kind = kind;
    // Bank accounts are read back through AccountOf, paired with ShowAccount in setRule, and other
    // kinds as typed. The text has no length limit here, so the fault check can report an overlong
    // text.
    r.text = kind == RuleKind::BankAccount ? AccountOf(f.text) : f.text->text();
    r.direction = DirectionOfIndex(f.direction->checkedId());
    // Choosing the empty first entry gives titleId 0.
    r.titleId = f.jogcim->currentData().toLongLong();
    return r;
}

void TfrmPartnerDetailsEdit::btnDetailDataPostClick()
{
    switch (page()) {
    case UnitPage:
        // With no unit chosen, the id text is empty and 0 is checked. A refusal shows its message
        // and keeps the dialog open.
        if (const auto refusal = CheckUnitLink(txtAlbetetId->text().toLongLong(), ownerShare(), payingShare())) {
            ShowPlainMessage(*refusal);
            return;
        }
        break;
    case AddressPage:
        // Every posted address becomes the default one.
        chkAlapertelmezett->setChecked(true);
        break;
    case PhonePage:
        break;
    default: {
        // Every page from AccountPage on is a rule page. The check gets the raw radio id alongside
        // the rule's title and text, and loads the title sets afresh from the estate on each post.
        const RuleKind kind = KindOfPage(page());
        const RuleFields &f = m_rules[int(kind)];
        const IdentificationRule r = rule(kind);
        if (const std::optional<Notice> fault = IdentificationRuleFault(LoadTitleSets(m_context.estate()), kind,
                                                                        f.direction->checkedId(), r.titleId, r.text)) {
            ShowNotice(*fault);
            return;
        }
    }
    }
    // Reached only when the current page passed its check. It closes the dialog with 1.
    CloseSaved(*this, 1);
}

void TfrmPartnerDetailsEdit::btnAlbetetClick()
{
    // A cancelled picker returns no unit and leaves the page unchanged.
    if (const std::optional<PickedUnit> unit = ShowUnitPicker(m_context, this))
        UnitChosen(unit->id);
}
