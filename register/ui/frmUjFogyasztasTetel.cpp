/*
 * Builds and runs the dialog for one charge item. prepareNew or prepareChange fills the name and
 * memo, sets the form tag (1 for new, 0 for a change) and builds the title from the item family's
 * word. Both save buttons go through saveWith. It asks charges::CheckChargeItem, inside
 * RunGuarded, whether the typed name can be stored, passing whether the item is new and the name
 * it was opened with. Only a check with no fault closes the dialog through CloseSaved with that
 * button's result; item() then gives the caller the id, name and memo.
 */
#include "register/ui/frmUjFogyasztasTetel.h"

#include "core/platform/MessageBoxes.h"
#include "core/ui/FormTag.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/WindowParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmUjFogyasztasTetel::TfrmUjFogyasztasTetel(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmUjFogyasztasTetel"));
    SetFormTag(this, 1);
    txtNev = MakeEdit(this, "txtNev");
    SetMaxCharacters(txtNev, charges::kItemNameLength);
    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Megnevezés:"), txtNev);
    form->addRow(QStringLiteral("Megjegyzés:"), txtMemo);

    auto button = [this](const char *name, const char *caption) {
        QPushButton *b = MakeButton(this, name, caption);
        // Without auto-default a focused button does not become the dialog's default, so Enter
        // does not press whichever button happens to have focus.
        b->setAutoDefault(false);
        return b;
    };
    btnRogzit = button("btnRogzit", "Rögzít");
    btnRogzitNext = button("btnRogzitNext", "Rögzít");
    btnRogzitNext->setToolTip(QStringLiteral("Rögzít, és a következő tétel"));
    btnMegse = button("btnMegse", "Mégse");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnRogzit);
    buttons->addStretch();
    buttons->addWidget(btnMegse);
    buttons->addWidget(btnRogzitNext);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    FitWindow(this, QSize(420, 220));

    connect(btnRogzit, &QPushButton::clicked, this, &TfrmUjFogyasztasTetel::btnRogzitClick);
    connect(btnRogzitNext, &QPushButton::clicked, this, &TfrmUjFogyasztasTetel::btnRogzitNextClick);
    connect(btnMegse, &QPushButton::clicked, this, &TfrmUjFogyasztasTetel::reject);
}

void TfrmUjFogyasztasTetel::prepareNew(int type)
{
    SetFormTag(this, 1);
    setWindowTitle(charges::FamilyOf(type).itemWord + QStringLiteral(" tétel létrehozása"));
    // An id of -1 marks a new item, and item() hands it on unchanged.
    m_id = -1;
    // The name is cleared so that a new item's check is not compared against the name of the item
    // edited before.
    m_shownName.clear();
    txtNev->clear();
    txtMemo->clear();
    txtNev->setFocus();
}

void TfrmUjFogyasztasTetel::prepareChange(int type, const charges::ChargeItem &item)
{
    SetFormTag(this, 0);
    setWindowTitle(charges::FamilyOf(type).itemWord + QStringLiteral(" tétel módosítása"));
    m_id = item.id;
    m_shownName = item.name;
    txtNev->setText(item.name);
    txtMemo->setPlainText(item.note);
    txtNev->setFocus();
}

charges::ChargeItem TfrmUjFogyasztasTetel::item() const
{
    return {m_id, txtNev->text(), txtMemo->toPlainText()};
}

void TfrmUjFogyasztasTetel::saveWith(int result)
{
    std::optional<QString> fault;
    if (RunGuarded([&] {
        // The "new" flag comes from the form tag, so prepareNew or prepareChange must run before
        // saving; an empty fault means the name may be stored.
        fault = charges::CheckChargeItem(m_context.estate(), txtNev->text(), FormTag(this) == 1, m_shownName);
    })) {
        if (!fault) {
            CloseSaved(*this, result);
            return;
        }
        // When RunGuarded reports false, no message about the name is shown here and the dialog
        // stays open with focus back in the name.
        ShowError(charges::kItemCheckPrefix + *fault);
    }
    txtNev->setFocus();
}

void TfrmUjFogyasztasTetel::btnRogzitClick()
{
    saveWith(kResultSave);
}

void TfrmUjFogyasztasTetel::btnRogzitNextClick()
{
    saveWith(kResultSaveNext);
}

// Escape and "Mégse" both reach this override, so they close with 2 instead of QDialog::Rejected.
void TfrmUjFogyasztasTetel::reject()
{
    done(kResultCancel);
}
