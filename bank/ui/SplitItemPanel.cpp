/*
 * Builds the group box that shows the statement item being split, and fills it from a
 * StatementItem. The constructor lays out the boxes, disables the two direction buttons and hides
 * the three id boxes, which leaves btnSorMasol as the working control. showItem copies each field
 * of the item into its box.
 */
#include "bank/ui/SplitItemPanel.h"
#include "core/text/NumberText.h"

#include "core/ui/WindowParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QStyle>

SplitItemPanel::SplitItemPanel(QWidget *parent)
    : QGroupBox(QStringLiteral("Tételsor eredeti adatai"), parent)
{
    // The item as the statement window hands it over: shown, never edited here.
    dateBontUtal = MakeDateBox(this, "dateBontUtal");
    dateBontUtal->setReadOnly(true);
    txtBontPartnerNev = MakeEdit(this, "txtBontPartnerNev", true);
    txtBontPartnerid = MakeEdit(this, "txtBontPartnerid", true);
    txtBontAlbetetnev = MakeEdit(this, "txtBontAlbetetnev", true);
    txtBontAlbetetid = MakeEdit(this, "txtBontAlbetetid", true);
    txtBontOsszeg = MakeEdit(this, "txtBontOsszeg", true);
    // The direction buttons are shown but disabled, so the item's direction cannot be changed
    // here.
    auto *rbBeerkezett = new QRadioButton(QStringLiteral("Beérkezett"), this);
    auto *rbElutalt = new QRadioButton(QStringLiteral("Elutalt"), this);
    rbBeerkezett->setEnabled(false);
    rbElutalt->setEnabled(false);
    rgBontUtalTipus = new QButtonGroup(this);
    rgBontUtalTipus->setObjectName(QStringLiteral("rgBontUtalTipus"));
    // Ids 0 (received) and 1 (sent) are the ones showItem picks by the item's sign.
    rgBontUtalTipus->addButton(rbBeerkezett, 0);
    rgBontUtalTipus->addButton(rbElutalt, 1);
    txtBontJogcimNev = MakeEdit(this, "txtBontJogcimNev", true);
    txtBontJogcimID = MakeEdit(this, "txtBontJogcimID", true);
    txtBontTetelSzoveg = MakeEdit(this, "txtBontTetelSzoveg", true);
    txtBontMegjegyzes = MakeEdit(this, "txtBontMegjegyzes", true);
    txtBontEllenBankszla = MakeEdit(this, "txtBontEllenBankszla", true);
    // The copy button carries only a down-arrow icon; the split window connects its click.
    btnSorMasol = MakeButton(this, "btnSorMasol", "");
    btnSorMasol->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // The id boxes are hidden but still filled by showItem, so the ids sit beside the names they
    // belong to.
    for (QLineEdit *hidden : {txtBontPartnerid, txtBontAlbetetid, txtBontJogcimID})
        hidden->hide();

    auto *top = new QGridLayout(this);
    top->addWidget(MakeLabel(this, "Dátum:"), 0, 0);
    top->addWidget(dateBontUtal, 0, 1);
    top->addWidget(MakeLabel(this, "Partner:"), 0, 2);
    top->addWidget(txtBontPartnerNev, 0, 3);
    top->addWidget(MakeLabel(this, "Albetét:"), 0, 4);
    top->addWidget(txtBontAlbetetnev, 0, 5);
    top->addWidget(MakeLabel(this, "Összeg:"), 1, 0);
    top->addWidget(txtBontOsszeg, 1, 1);
    auto *directions = new QHBoxLayout;
    directions->addWidget(rbBeerkezett);
    directions->addWidget(rbElutalt);
    top->addLayout(directions, 1, 2, 1, 2);
    top->addWidget(MakeLabel(this, "Jogcím:"), 1, 4);
    top->addWidget(txtBontJogcimNev, 1, 5);
    top->addWidget(MakeLabel(this, "Tranzakció:"), 2, 0);
    top->addWidget(txtBontTetelSzoveg, 2, 1);
    top->addWidget(MakeLabel(this, "Megjegyzés:"), 2, 2);
    top->addWidget(txtBontMegjegyzes, 2, 3);
    top->addWidget(MakeLabel(this, "Bankszlsz:"), 2, 4);
    top->addWidget(txtBontEllenBankszla, 2, 5);
    // The copy button spans all three rows of the last column.
    top->addWidget(btnSorMasol, 0, 6, 3, 1);
}

void SplitItemPanel::showItem(const StatementItem &item)
{
    dateBontUtal->setDate(item.date);
    txtBontPartnerid->setText(QString::number(item.partnerId));
    txtBontPartnerNev->setText(item.partnerName);
    txtBontAlbetetid->setText(QString::number(item.unitId));
    txtBontAlbetetnev->setText(item.unitName);
    txtBontOsszeg->setText(MoneyText(item.amount));
    // Only sign 1 checks Beérkezett; any other sign, 0 included, checks Elutalt.
    rgBontUtalTipus->button(item.sign == 1 ? 0 : 1)->setChecked(true);
    txtBontJogcimNev->setText(item.titleName);
    txtBontJogcimID->setText(QString::number(item.titleId));
    txtBontTetelSzoveg->setText(item.text);
    txtBontMegjegyzes->setText(item.remark);
    ShowAccount(txtBontEllenBankszla, item.counterAccount);
}
