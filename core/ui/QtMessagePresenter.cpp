#include "core/ui/QtMessagePresenter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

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
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), request.caption,
                                                   ScreenText(request.text), QLineEdit::Normal,
                                                   request.inputText, &ok);
        reply.result = static_cast<int>(ok ? DlgButton::OK : DlgButton::Cancel);
        reply.text = ok ? text : request.inputText;
        return reply;
    }

    QMessageBox box(IconOf(request), request.caption, ScreenText(request.text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QList<QPair<QAbstractButton *, DlgButton>> buttons;
    for (int i = 0; i < request.buttons.size(); ++i) {
        const DlgButton kind = request.buttons[i];
        const QMessageBox::ButtonRole role = kind == DlgButton::Help ? QMessageBox::HelpRole
            : (kind == DlgButton::No || kind == DlgButton::Cancel || kind == DlgButton::NoToAll)
            ? QMessageBox::RejectRole
            : QMessageBox::AcceptRole;
        QPushButton *button = box.addButton(request.buttonTexts.value(i), role);
        buttons.append({button, kind});
    }
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first().first));
    box.exec();
    reply.result = 0;
    for (const auto &[button, kind] : buttons)
        if (box.clickedButton() == button)
            reply.result = static_cast<int>(kind);
    if (reply.result == 0 && !buttons.isEmpty()) {
        // Closed with the window's close button or Escape: the escape button's result.
        reply.result = static_cast<int>(request.buttons.contains(DlgButton::Cancel) ? DlgButton::Cancel
                                        : request.buttons.contains(DlgButton::No) ? DlgButton::No
                                                                                  : request.buttons.first());
    }
    return reply;
}
