#include "core/ui/QtMessagePresenter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

QMessageBox::Icon IconOf(const MessageRequest &request)
{
    if (request.style == MessageRequest::Style::Plain)
        return QMessageBox::NoIcon;
    switch (request.kind) {
    case mkWarning: return QMessageBox::Warning;
    case mkError: return QMessageBox::Critical;
    case mkInformation: return QMessageBox::Information;
    case mkConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

// "\r\n" and a lone "\r" are line breaks on screen.
QString ScreenText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace('\r', '\n');
    return text;
}

} // namespace

MessageReply QtMessagePresenter::present(const MessageRequest &request)
{
    MessageReply reply;
    if (request.style == MessageRequest::Style::Input) {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(request.caption);
        dialog.setLabelText(ScreenText(request.text));
        dialog.setTextValue(request.inputText);
        dialog.setOkButtonText(request.buttonTexts.value(0, QStringLiteral("OK")));
        dialog.setCancelButtonText(request.buttonTexts.value(1, QStringLiteral("Cancel")));
        const bool ok = dialog.exec() == QDialog::Accepted;
        reply.result = static_cast<int>(ok ? DlgButton::OK : DlgButton::Cancel);
        reply.text = ok ? dialog.textValue() : request.inputText;
        return reply;
    }

    QMessageBox box(IconOf(request), request.caption, ScreenText(request.text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Every button but Help shares one role, so the box keeps them in their order of
    // creation instead of regrouping them by the desktop's layout rules.
    QList<QPair<QAbstractButton *, DlgButton>> buttons;
    QPushButton *helpButton = nullptr;
    for (int i = 0; i < request.buttons.size(); ++i) {
        const DlgButton kind = request.buttons[i];
        if (kind == DlgButton::Help) {
            helpButton = box.addButton(request.buttonTexts.value(i), QMessageBox::HelpRole);
            continue;
        }
        buttons.append({box.addButton(request.buttonTexts.value(i), QMessageBox::ActionRole), kind});
    }
    // Help has no modal result: pressing it leaves the box open (unless it is the
    // only way out of the box).
    if (helpButton && !buttons.isEmpty())
        QObject::disconnect(helpButton, &QAbstractButton::clicked, nullptr, nullptr);
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first().first));
    // Escape and the window's close button answer with Cancel, else No, else OK.
    for (DlgButton escape : {DlgButton::Cancel, DlgButton::No, DlgButton::OK}) {
        const auto found = std::find_if(buttons.cbegin(), buttons.cend(),
                                        [escape](const auto &entry) { return entry.second == escape; });
        if (found != buttons.cend()) {
            box.setEscapeButton(found->first);
            break;
        }
    }
    box.exec();
    // A box left some other way (one without buttons of its own) answers Cancel.
    reply.result = static_cast<int>(DlgButton::Cancel);
    for (const auto &[button, kind] : buttons)
        if (box.clickedButton() == button)
            reply.result = static_cast<int>(kind);
    return reply;
}
