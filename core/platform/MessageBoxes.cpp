/*
 * Builds message, question and input requests and hands each one to a single replaceable
 * presenter, which returns the chosen button and any typed text. ShowMessageDialog orders the
 * buttons and pairs them with captions. The Show, Ask and Notice helpers and InputQuery fill in
 * the kind, caption and buttons and then read the reply. Until SetMessagePresenter installs
 * another one, a silent presenter answers every request without showing anything.
 */
#include "core/platform/MessageBoxes.h"

#include <algorithm>

namespace {

// Without an installed presenter (a program without windows) a box answers its first button.
class SilentPresenter final : public MessagePresenter {
public:
    MessageReply present(const MessageRequest &request) override
    {
        // The first button after ordering answers, or OK when there is none. The input text comes
        // back unchanged, so InputQuery reports OK and leaves its value as it was.
        MessageReply reply;
        if (!request.buttons.isEmpty())
            reply.result = static_cast<int>(request.buttons.first());
        else
            reply.result = static_cast<int>(DlgButton::OK);
        reply.text = request.inputText;
        return reply;
    }
};

SilentPresenter silentPresenter;
// Only a pointer is kept, so an installed presenter must outlive its use. Every call goes to
// whichever presenter is current at that moment.
MessagePresenter *currentPresenter = &silentPresenter;

// The order the buttons appear in, whatever order the caller lists them. A button not listed here
// is dropped.
const QList<DlgButton> kCreationOrder = {
    DlgButton::Yes,   DlgButton::No,      DlgButton::OK,       DlgButton::Cancel,
    DlgButton::Abort, DlgButton::Retry,   DlgButton::Ignore,   DlgButton::All,
    DlgButton::NoToAll, DlgButton::YesToAll, DlgButton::Help,
};

QString StandardButtonText(DlgButton button)
{
    switch (button) {
    case DlgButton::Yes: return QStringLiteral("&Yes");
    case DlgButton::No: return QStringLiteral("&No");
    case DlgButton::OK: return QStringLiteral("OK");
    case DlgButton::Cancel: return QStringLiteral("Cancel");
    case DlgButton::Abort: return QStringLiteral("&Abort");
    case DlgButton::Retry: return QStringLiteral("&Retry");
    case DlgButton::Ignore: return QStringLiteral("&Ignore");
    case DlgButton::All: return QStringLiteral("&All");
    case DlgButton::NoToAll: return QStringLiteral("N&o to All");
    case DlgButton::YesToAll: return QStringLiteral("Yes to &All");
    case DlgButton::Help: return QStringLiteral("&Help");
    }
    return {};
}

} // namespace

const char *const kApplicationTitle = "Omnar";

void SetMessagePresenter(MessagePresenter *presenter)
{
    // A null presenter puts the silent one back, so currentPresenter is never null.
    currentPresenter = presenter ? presenter : &silentPresenter;
}

MessagePresenter *CurrentMessagePresenter()
{
    return currentPresenter;
}

QString KindCaption(int kind)
{
    switch (kind) {
    case mkWarning: return QStringLiteral("Figyelem!");
    case mkError: return QStringLiteral("Hiba!");
    case mkInformation: return QStringLiteral("Információ...");
    case mkConfirmation: return QStringLiteral("Megerősítés...");
    // An unknown kind leaves the caption empty.
    default: return {};
    }
}

QList<DlgButton> OrderedButtons(const QList<DlgButton> &buttons)
{
    QList<DlgButton> ordered;
    // Each button appears once, in kCreationOrder, however often the caller lists it.
    for (DlgButton b : kCreationOrder)
        if (buttons.contains(b))
            ordered.append(b);
    return ordered;
}

int ShowMessageDialog(const QString &text, int kind, const QList<DlgButton> &buttons, const QStringList &captions)
{
    MessageRequest request;
    request.style = MessageRequest::Style::Dialog;
    request.text = text;
    request.kind = kind;
    request.caption = KindCaption(kind);
    request.buttons = OrderedButtons(buttons);
    for (int i = 0; i < request.buttons.size(); ++i)
        request.buttonTexts.append(i < captions.size() ? captions[i] : StandardButtonText(request.buttons[i]));
    const MessageReply reply = currentPresenter->present(request);
    // Help closes nothing: it has no modal result.
    return reply.result == static_cast<int>(DlgButton::Help) ? 0 : reply.result;
}

bool AskYesNo(const QString &text)
{
    return ShowMessageDialog(text, mkConfirmation, {DlgButton::Yes, DlgButton::No},
                             {QStringLiteral("Igen"), QStringLiteral("Nem")})
        == static_cast<int>(DlgButton::Yes);
}

int ShowWarning(const QString &text)
{
    return ShowMessageDialog(text, mkWarning, {DlgButton::OK}, {QStringLiteral("OK")});
}

int ShowError(const QString &text)
{
    return ShowMessageDialog(text, mkError, {DlgButton::OK}, {QStringLiteral("OK")});
}

int ShowInfo(const QString &text)
{
    return ShowMessageDialog(text, mkInformation, {DlgButton::OK}, {QStringLiteral("OK")});
}

void ShowNotice(const Notice &notice)
{
    switch (notice.kind) {
    case Notice::Error: ShowError(notice.text); break;
    case Notice::Warning: ShowWarning(notice.text); break;
    case Notice::Info: ShowInfo(notice.text); break;
    case Notice::Plain: ShowPlainMessage(notice.text); break;
    }
}

void ShowNotices(const Notices &notices)
{
    for (const Notice &notice : notices)
        ShowNotice(notice);
}

bool ShowVerdict(const Verdict &verdict)
{
    ShowNotices(verdict.notices);
    // Every notice is shown, whether or not the verdict passed.
    return verdict.passed;
}

Conversation &BoxConversation()
{
    // One shared instance, made at first use. It sends each notice or question through whichever
    // presenter is current at that time.
    struct Boxes : Conversation {
        void tell(const Notice &notice) override { ShowNotice(notice); }
        bool ask(const QString &question) override { return AskYesNo(question); }
    };
    static Boxes boxes;
    return boxes;
}

void ShowPlainMessage(const QString &text)
{
    MessageRequest request;
    request.style = MessageRequest::Style::Plain;
    request.text = text;
    request.caption = QString::fromLatin1(kApplicationTitle);
    request.buttons = {DlgButton::OK};
    request.buttonTexts = {QStringLiteral("OK")};
    // The reply is ignored, since a plain message offers only OK.
    currentPresenter->present(request);
}

bool InputQuery(const QString &caption, const QString &prompt, QString &value, const QString &cancelText)
{
    MessageRequest request;
    request.style = MessageRequest::Style::Input;
    request.caption = caption;
    request.text = prompt;
    request.inputText = value;
    request.buttons = {DlgButton::OK, DlgButton::Cancel};
    request.buttonTexts = {QStringLiteral("OK"), cancelText};
    const MessageReply reply = currentPresenter->present(request);
    // Any answer but OK, Cancel included, returns false and leaves value untouched.
    if (reply.result != static_cast<int>(DlgButton::OK))
        return false;
    value = reply.text;
    return true;
}
