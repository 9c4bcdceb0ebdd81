#pragma once

#include "core/platform/MessageBoxes.h"

#include <QList>
#include <QQueue>

// Keeps every box the code under test shows and answers from a script. Without a
// scripted answer a box answers with its first button. Installs itself while it lives.
class MessageRecorder final : public MessagePresenter {
public:
    MessageRecorder();
    ~MessageRecorder() override;

    MessageReply present(const MessageRequest &request) override;

    // The next box answers with this modal result (and input text).
    void answer(int result, const QString &text = {});
    void answer(DlgButton button) { answer(static_cast<int>(button)); }

    const QList<MessageRequest> &shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    QList<MessageRequest> m_shown;
    QQueue<MessageReply> m_script;
    MessagePresenter *m_previous;
};
