#pragma once

#include "core/platform/Notices.h"

#include <QList>
#include <QString>
#include <QStringList>

// Standard dialog buttons; each value is the modal result the button closes the dialog with.
enum class DlgButton : int {
    Yes = 6,
    No = 7,
    OK = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    All = 8,
    NoToAll = 9,
    YesToAll = 10,
    Help = 11,
};

// Message kinds of ShowMessageDialog.
enum MessageKind : int { mkWarning = 0, mkError = 1, mkInformation = 2, mkConfirmation = 3 };

// One box the program wants to show: a message dialog, the plain box or the input box.
struct MessageRequest {
    enum class Style { Dialog, Plain, Input };
    Style style = Style::Dialog;
    QString text;            // the message, or the prompt of the input box
    int kind = mkInformation;
    QString caption;         // the window caption ("" keeps the dialog's own)
    QList<DlgButton> buttons; // in creation order
    QStringList buttonTexts; // captions of the buttons, parallel to buttons
    QString inputText;       // prefilled text of the input box
};

struct MessageReply {
    int result = 0;   // modal result of the button pressed
    QString text;     // the input box's text
};

// Shows the boxes. The program installs one built on QMessageBox; tests install a recorder.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual MessageReply present(const MessageRequest &request) = 0;
};

void SetMessagePresenter(MessagePresenter *presenter);
MessagePresenter *CurrentMessagePresenter();

// The caption given to a message kind, or "" for a custom kind.
QString KindCaption(int kind);

// The buttons' standard order of creation.
QList<DlgButton> OrderedButtons(const QList<DlgButton> &buttons);

int ShowMessageDialog(const QString &text, int kind, const QList<DlgButton> &buttons, const QStringList &captions);
bool AskYesNo(const QString &text);
int ShowWarning(const QString &text);
int ShowError(const QString &text);
int ShowInfo(const QString &text);

// The user-interface library's plain box: the application's title and one "OK".
void ShowPlainMessage(const QString &text);

// Shows what logic returned, each in the box of its kind, in order.
void ShowNotice(const Notice &notice);
void ShowNotices(const Notices &notices);
// Shows a verdict's notices; true when it passed.
bool ShowVerdict(const Verdict &verdict);
// The conversation that shows each notice in its box (ShowNotice) and asks with AskYesNo.
Conversation &BoxConversation();

// Caption, prompt and prefilled text; returns false on Cancel.
bool InputQuery(const QString &caption, const QString &prompt, QString &value,
                const QString &cancelText = QStringLiteral("Cancel"));

// Title of the plain box.
extern const char *const kApplicationTitle;
