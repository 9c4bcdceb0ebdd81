/*
 * Tests the message-box layer. Most cases go through MessageRecorder, which records every
 * MessageRequest and replies with queued answers, so no window opens; one test installs
 * QtMessagePresenter and drives real QMessageBox dialogs from timers. The last tests check how
 * DeliverCatchingErrors and RunGuarded turn thrown exceptions into error or plain boxes while
 * letting ProgramEnd pass through.
 */
#include "core/db/Db.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/ProgramEnd.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/OmnarApplication.h"
#include "core/ui/QtMessagePresenter.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>

using B = DlgButton;

// The dialog orders the buttons, gives the captions in that order, sets the kind's
// caption and hands back the pressed button's modal result.
TEST(MessageBoxes, ShowMessageDialogBuildsTheBoxAndReturnsTheResult)
{
    // buttons and captions are what the caller passes; expectedOrder and expectedTexts describe
    // the request after the dialog has reordered the buttons and handed out captions in that
    // order; answer is the recorder's reply and expectedResult is what ShowMessageDialog returns.
    struct Case {
        int kind;
        QList<DlgButton> buttons;
        QStringList captions;
        int answer;
        QList<DlgButton> expectedOrder;
        QStringList expectedTexts;
        QString expectedCaption;
        int expectedResult;
    };
    // Example from the first row: Cancel, OK is reordered to OK, Cancel, so "Igen" goes to OK and
    // "Mégsem" to Cancel, and the answer 1 comes back as 1. In the Help row the answer 11 yields
    // 0, and a caption beyond the last button is dropped.
    const Case cases[] = {
        {mkConfirmation, {B::Cancel, B::OK}, {"Igen", "Mégsem"}, 1, {B::OK, B::Cancel}, {"Igen", "Mégsem"}, "Megerősítés...", 1},
        {mkConfirmation, {B::OK, B::Cancel}, {"Igen", "Mégsem"}, 2, {B::OK, B::Cancel}, {"Igen", "Mégsem"}, "Megerősítés...", 2},
        {mkConfirmation, {B::Cancel, B::No, B::Yes}, {"Igen", "Nem", "Mégsem"}, 7, {B::Yes, B::No, B::Cancel}, {"Igen", "Nem", "Mégsem"}, "Megerősítés...", 7},
        {mkConfirmation, {B::Yes, B::No, B::Cancel}, {"Igen", "Nem", "Mégsem"}, 2, {B::Yes, B::No, B::Cancel}, {"Igen", "Nem", "Mégsem"}, "Megerősítés...", 2},
        // Buttons beyond the captions keep their standard texts.
        {mkWarning, {B::Retry, B::Abort, B::Ignore}, {"Megszakít"}, 4, {B::Abort, B::Retry, B::Ignore}, {"Megszakít", "&Retry", "&Ignore"}, "Figyelem!", 4},
        {mkError, {B::YesToAll, B::NoToAll, B::All}, {}, 10, {B::All, B::NoToAll, B::YesToAll}, {"&All", "N&o to All", "Yes to &All"}, "Hiba!", 10},
        {mkInformation, {B::OK}, {"OK", "extra"}, 1, {B::OK}, {"OK"}, "Információ...", 1},
        {mkInformation, {B::All}, {}, 8, {B::All}, {"&All"}, "Információ...", 8},
        {mkInformation, {B::NoToAll}, {}, 9, {B::NoToAll}, {"N&o to All"}, "Információ...", 9},
        // A custom kind keeps the dialog's own caption; Help comes last and has no result.
        {7, {B::Help, B::OK}, {"Rendben", "Súgó"}, 11, {B::OK, B::Help}, {"Rendben", "Súgó"}, "", 0},
        {-1, {B::OK}, {}, 1, {B::OK}, {"OK"}, "", 1},
    };
    for (const Case &c : cases) {
        // A fresh recorder per case makes shown() hold only that case's single request.
        MessageRecorder recorder;
        recorder.answer(c.answer);
        EXPECT_EQ(ShowMessageDialog("szöveg", c.kind, c.buttons, c.captions), c.expectedResult);
        ASSERT_EQ(recorder.shown().size(), 1);
        const MessageRequest &request = recorder.shown().first();
        EXPECT_EQ(request.style, MessageRequest::Style::Dialog);
        EXPECT_EQ(request.text, "szöveg");
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.buttons, c.expectedOrder);
        EXPECT_EQ(request.buttonTexts, c.expectedTexts);
        EXPECT_EQ(request.caption, c.expectedCaption);
    }
}

TEST(MessageBoxes, ShortcutBoxes)
{
    // show wraps each shortcut so the three can share one loop; kind and caption are what the box
    // must carry.
    struct Case {
        std::function<int()> show;
        int kind;
        QString caption;
    };
    const Case cases[] = {
        {[] { return ShowWarning("w"); }, mkWarning, "Figyelem!"},
        {[] { return ShowError("e"); }, mkError, "Hiba!"},
        {[] { return ShowInfo("i"); }, mkInformation, "Információ..."},
    };
    for (const Case &c : cases) {
        MessageRecorder recorder;
        // No answer is queued, yet each shortcut is expected to return 1 and offer only an OK
        // button.
        EXPECT_EQ(c.show(), 1);
        ASSERT_EQ(recorder.shown().size(), 1);
        EXPECT_EQ(recorder.shown()[0].kind, c.kind);
        EXPECT_EQ(recorder.shown()[0].caption, c.caption);
        EXPECT_EQ(recorder.shown()[0].buttons, QList<DlgButton>{B::OK});
        EXPECT_EQ(recorder.shown()[0].buttonTexts, QStringList{"OK"});
    }

    MessageRecorder recorder;
    // The queued answers are used in order, one per AskYesNo call, and only Yes gives true.
    recorder.answer(B::Yes);
    recorder.answer(B::No);
    recorder.answer(B::Cancel); // closed without an answer
    EXPECT_TRUE(AskYesNo("Biztos?"));
    EXPECT_FALSE(AskYesNo("Biztos?"));
    EXPECT_FALSE(AskYesNo("Biztos?"));
    // Index 0 is the first AskYesNo box; it shows only Yes and No, with their own captions.
    EXPECT_EQ(recorder.shown()[0].kind, mkConfirmation);
    EXPECT_EQ(recorder.shown()[0].buttons, (QList<DlgButton>{B::Yes, B::No}));
    EXPECT_EQ(recorder.shown()[0].buttonTexts, (QStringList{"Igen", "Nem"}));
}

// What logic returns goes in the box of its kind, in order.
TEST(MessageBoxes, NoticesShowInTheBoxesOfTheirKinds)
{
    MessageRecorder recorder;
    // Each notice becomes its own box, shown in list order; the plain notice uses the application
    // title as its caption rather than a kind caption.
    ShowNotices({ErrorNotice("e"), WarningNotice("w"), InfoNotice("i"), PlainNotice("p")});
    ASSERT_EQ(recorder.shown().size(), 4);
    EXPECT_EQ(recorder.texts(), QStringList({"e", "w", "i", "p"}));
    EXPECT_EQ(recorder.shown()[0].kind, mkError);
    EXPECT_EQ(recorder.shown()[1].kind, mkWarning);
    EXPECT_EQ(recorder.shown()[2].kind, mkInformation);
    EXPECT_EQ(recorder.shown()[3].style, MessageRequest::Style::Plain);
    EXPECT_EQ(recorder.shown()[3].caption, QString::fromLatin1(kApplicationTitle));
}

namespace {

// Acts on the box once it is up; the box runs its own event loop meanwhile.
void WhenBoxShown(std::function<void(QMessageBox *)> act)
{
    // ShowMessageDialog blocks inside the box's event loop, so work is queued with a zero timer to
    // run inside that loop. If the modal widget is not up yet, the function reschedules itself;
    // act is captured by value so that it outlives this call.
    QTimer::singleShot(0, [act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            WhenBoxShown(act);
            return;
        }
        act(box);
    });
}

// Matches on the visible text, so the captions the dialog assigned are what the test clicks by;
// returns null when no button has that text.
QPushButton *ButtonWithText(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons())
        if (button->text() == text)
            return qobject_cast<QPushButton *>(button);
    return nullptr;
}

} // namespace

// On screen the buttons stand in their order of creation, Help leaves the box open
// and Escape answers with Cancel.
TEST(MessageBoxes, OnScreenBoxKeepsOrderAndResults)
{
    // The presenter is a local, so it is uninstalled at the end before it goes out of scope.
    QtMessagePresenter presenter;
    SetMessagePresenter(&presenter);

    QStringList order;
    bool openAfterHelp = false;
    WhenBoxShown([&](QMessageBox *box) {
        QList<QAbstractButton *> buttons = box->buttons();
        // buttons() need not follow the screen, so the buttons are sorted by their x position
        // inside the box to get the left-to-right order the user sees.
        std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton *a, QAbstractButton *b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        for (QAbstractButton *button : buttons)
            order << button->text();
        ButtonWithText(box, "Súgó")->click();
        // The check is queued one more loop turn so that, had Help closed the box, it would
        // already be hidden; "Nem" then closes it.
        QTimer::singleShot(0, [box, &openAfterHelp] {
            openAfterHelp = box->isVisible();
            ButtonWithText(box, "Nem")->click();
        });
    });
    // The buttons come in as Help, Cancel, No, Yes and are shown as Yes, No, Cancel, Help;
    // clicking "Nem" must return No's result, 7.
    EXPECT_EQ(ShowMessageDialog("Mentsük?", mkConfirmation, {B::Help, B::Cancel, B::No, B::Yes},
                                {"Igen", "Nem", "Mégsem", "Súgó"}),
              7);
    EXPECT_EQ(order, (QStringList{"Igen", "Nem", "Mégsem", "Súgó"}));
    EXPECT_TRUE(openAfterHelp);

    QString title;
    WhenBoxShown([&](QMessageBox *box) {
        title = box->windowTitle();
        ButtonWithText(box, "Igen")->click();
    });
    EXPECT_EQ(ShowMessageDialog("Folytatja?", mkConfirmation, {B::OK, B::Cancel}, {"Igen", "Mégsem"}), 1);
    EXPECT_EQ(title, "Megerősítés...");

    WhenBoxShown([](QMessageBox *box) {
        // A synthetic Escape key press sent straight to the box; the dialog must treat it as
        // Cancel, whose result is 2.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
    });
    EXPECT_EQ(ShowMessageDialog("Folytatja?", mkConfirmation, {B::OK, B::Cancel}, {"Igen", "Mégsem"}), 2);

    WhenBoxShown([](QMessageBox *box) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
    });
    // Escape on a Yes/No box counts as a no.
    EXPECT_FALSE(AskYesNo("Töröljem?"));

    SetMessagePresenter(nullptr);
}

TEST(OmnarApplication, AnErrorNoWindowCaughtReachesTheErrorBox)
{
    MessageRecorder boxes;
    // A throwing callable makes DeliverCatchingErrors return false and show the exception's text
    // in an error box; a callable that returns normally adds no box.
    EXPECT_FALSE(DeliverCatchingErrors([]() -> bool { throw std::runtime_error("Az adatbázis nem érhető el"); }));
    EXPECT_TRUE(DeliverCatchingErrors([] { return true; }));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].kind, mkError);
    EXPECT_EQ(boxes.shown()[0].text, "Az adatbázis nem érhető el");
}

namespace {
// A distinct exception type, so RunGuarded can be told to treat only this type as a refusal.
class TestRefusal : public std::runtime_error {
public:
    explicit TestRefusal(const char *text) : std::runtime_error(text) {}
};
} // namespace

// A window's guarded action: a failure shows the error's own text (a server error's message as
// the user reads it elsewhere) in the error box, a refusal of the given type the plain box, and
// the end of the program goes on to the application without a box.
TEST(GuardedAction, ShowsTheErrorsTextInItsBoxAndLetsTheProgramEnd)
{
    // Built once and captured by reference; each throw raises a copy, so the cases can compare
    // against message().
    const db::DbError serverError(QStringLiteral("Ütközés: a tétel már létezik"), db::kErrDuplicateEntry);
    struct Case {
        const char *name;
        std::function<bool()> run;
        bool ran;
        MessageRequest::Style style;
        QString text; // "" when no box is shown
    };
    // Each row gives whether RunGuarded reports the action as finished, and which box, if any,
    // appears: the named refusal type gives a plain box; any other exception, including a refusal
    // whose type was not named, gives the error box.
    const Case cases[] = {
        {"ran to its end", [] { return RunGuarded([] {}); }, true, MessageRequest::Style::Dialog, ""},
        {"server error", [&] { return RunGuarded([&] { throw serverError; }); }, false, MessageRequest::Style::Dialog,
         serverError.message()},
        {"refusal", [] { return RunGuarded<TestRefusal>([] { throw TestRefusal("Nincs ilyen számla!"); }); }, false,
         MessageRequest::Style::Plain, QStringLiteral("Nincs ilyen számla!")},
        {"other error beside a refusal", [&] { return RunGuarded<TestRefusal>([&] { throw serverError; }); }, false,
         MessageRequest::Style::Dialog, serverError.message()},
        {"refusal type not named", [] { return RunGuarded([] { throw TestRefusal("Nincs ilyen számla!"); }); }, false,
         MessageRequest::Style::Dialog, QStringLiteral("Nincs ilyen számla!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder boxes;
        EXPECT_EQ(c.run(), c.ran);
        // An empty expected text stands for "no box at all", so the remaining checks are skipped.
        if (c.text.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].style, c.style);
        EXPECT_EQ(boxes.shown()[0].text, c.text);
        if (c.style == MessageRequest::Style::Dialog) {
            EXPECT_EQ(boxes.shown()[0].kind, mkError);
        }
    }

    MessageRecorder boxes;
    // ProgramEnd must come out of RunGuarded unchanged, even when std::exception is named as the
    // refusal type, and must show no box.
    EXPECT_THROW(RunGuarded([] { throw ProgramEnd(); }), ProgramEnd);
    EXPECT_THROW(RunGuarded<std::exception>([] { throw ProgramEnd(); }), ProgramEnd);
    EXPECT_TRUE(boxes.shown().isEmpty());
}
