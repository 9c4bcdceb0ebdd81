/*
 * Creates every registered window, plus seven that are only opened from other windows, shows each
 * and fills it in as a user would. It then minimises and restores the window and checks that
 * nothing the user sees has changed. StateOf records what is visible as a list of strings,
 * UseWindow changes that state so that a reset would show up, and InsideEditor keeps UseWindow
 * away from the inner parts of spin and combo boxes. Each window also must not add to the texts
 * collected in the fixture's boxes.
 */
#include "bank/ui/BankForms.h"
#include "bank/ui/frmPtBszkeres.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmHazValt.h"
#include "core/ui/frmHazak.h"
#include "core/ui/frmMain.h"
#include "register/ui/RegisterForms.h"
#include "register/ui/frmPartnerDetails.h"
#include "register/ui/frmUjHatarozat.h"
#include "register/ui/frmUjJogcim.h"
#include "reports/ui/ReportForms.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/NoBalanceDocuments.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <functional>

namespace {

QString NameOf(const QWidget *widget)
{
    // Unnamed widgets fall back to their class name; entries are still told apart because the
    // lists are compared by position.
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
}

// What a user sees of a window: texts, choices, rows, the current row and which parts are shown.
QStringList StateOf(const QWidget *window)
{
    QStringList state;
    // The children are not recreated on restore, so both snapshots list them in the same order and
    // can be compared entry by entry.
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        const QString name = NameOf(widget);
        if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            state << name + " text " + edit->text();
        if (const auto *box = qobject_cast<const QComboBox *>(widget))
            state << name + QStringLiteral(" choice %1 of %2 ").arg(box->currentIndex()).arg(box->count()) + box->currentText();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && button->isCheckable())
            state << name + (button->isChecked() ? " checked" : " unchecked");
        if (const auto *memo = qobject_cast<const QPlainTextEdit *>(widget))
            state << name + " text " + memo->toPlainText();
        if (const auto *memo = qobject_cast<const QTextEdit *>(widget))
            state << name + " text " + memo->toPlainText();
        if (const auto *view = qobject_cast<const QAbstractItemView *>(widget); view && view->model())
            state << name + QStringLiteral(" rows %1 at %2").arg(view->model()->rowCount()).arg(view->currentIndex().row());
        // Only named widgets report whether they are hidden, so the "pnl" panels that UseWindow
        // shows are checked too.
        if (!widget->objectName().isEmpty())
            state << name + (widget->isHidden() ? " hidden" : " shown");
    }
    return state;
}

bool InsideEditor(const QWidget *widget)
{
    // A line edit or view whose ancestor is a spin or combo box belongs to that editor, so
    // UseWindow leaves it alone.
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent))
            return true;
    return false;
}

// Works in the window as a user would before minimising it: opens its panels, types into its
// boxes, picks the last choice of each list and the last row of each grid.
void UseWindow(QWidget *window)
{
    // Hidden panels are shown first so that the fields inside them pass the visibility checks
    // below and get used.
    for (QWidget *panel : window->findChildren<QWidget *>())
        if (panel->objectName().startsWith(QLatin1String("pnl")) && panel->isHidden())
            panel->show();
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && !InsideEditor(edit))
            edit->setText(QStringLiteral("7"));
    for (QComboBox *box : window->findChildren<QComboBox *>())
        if (box->isVisible() && box->isEnabled() && box->count() > 1)
            box->setCurrentIndex(box->count() - 1);
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        if (view->isVisible() && view->model() && view->model()->rowCount() > 1 && !InsideEditor(view))
            view->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, 0));
    // Lets any handlers triggered by these edits run before the snapshot is taken.
    QApplication::processEvents();
}

} // namespace

// Minimising a window and restoring it sends Qt's hide and show events; neither may run the
// window's opening or closing again: what the user typed, chose and loaded stays.
TEST(WindowRestore, EveryWindowKeepsItsStateWhenMinimisedAndRestored)
{
    OpenCondominium c;
    // Registration must happen before FormRegistry::ClassNames is read below.
    RegisterRegisterForms();
    RegisterBankForms();
    RegisterReportForms();
    TfrmMain main{NoBalanceDocuments()};
    std::vector<std::pair<QString, std::function<QWidget *()>>> windows;
    for (const QString &className : FormRegistry::ClassNames())
        windows.emplace_back(className, [&main, className] { return FormRegistry::Create(className, &main); });
    // Windows the registered ones open.
    windows.emplace_back("TfrmHazak", [&main] { return new TfrmHazak(ProgramContext(), &main); });
    windows.emplace_back("TfrmHazValt", [&main] { return new TfrmHazValt(ProgramContext(), &main); });
    windows.emplace_back("TfrmBrowse", [&main] { return new TfrmBrowse(ProgramContext(), &main); });
    windows.emplace_back("TfrmPartnerDetails", [&main] { return new TfrmPartnerDetails(ProgramContext(), &main); });
    windows.emplace_back("TfrmUjHatarozat", [&main] { return new TfrmUjHatarozat(ProgramContext(), &main); });
    windows.emplace_back("TfrmUjJogcim", [&main] { return new TfrmUjJogcim(&main); });
    windows.emplace_back("TfrmPtBszkeres", [&main] { return new TfrmPtBszkeres(ProgramContext(), &main); });
    // Keeps the test from passing with nothing checked if registration finds fewer windows.
    ASSERT_GT(windows.size(), 30u);

    for (const auto &[className, create] : windows) {
        SCOPED_TRACE(className.toStdString());
        // The QPointer becomes null if the window deletes itself while opening, which the check
        // after show relies on.
        QPointer<QWidget> window = create();
        ASSERT_NE(window, nullptr);
        window->show();
        QApplication::processEvents();
        if (!window || !window->isVisible())
            continue; // closed itself on opening (a refusal box)
        UseWindow(window);
        const QStringList before = StateOf(window);
        // Any box text added while minimising or restoring would raise this count.
        const int boxes = c.boxes.texts().size();

        window->showMinimized();
        QApplication::processEvents();
        EXPECT_TRUE(window->isMinimized());
        window->showNormal();
        QApplication::processEvents();

        EXPECT_EQ(c.boxes.texts().size(), boxes) << c.boxes.texts().join(" | ").toStdString();
        const QStringList after = StateOf(window);
        // Runs to the longer list; past its end QStringList::value gives an empty string, so a
        // lost or extra entry is reported against an empty one. Only the first difference is
        // reported.
        for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
            if (before.value(i) != after.value(i)) {
                ADD_FAILURE() << before.value(i).toStdString() << " became " << after.value(i).toStdString();
                break;
            }
        delete window;
    }
}
