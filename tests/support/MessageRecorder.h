#pragma once

#include "core/platform/MessageBoxes.h"
#include "core/platform/ProgramEnd.h"

#include <QList>
#include <QQueue>

#include <functional>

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

// Runs what may end the program; a ProgramEnd's notices are shown, as the window or the start
// that catches it shows them, and the ProgramEnd goes on.
inline void ShowingWhyProgramEnds(const std::function<void()> &run)
{
    try {
        run();
    } catch (const ProgramEnd &end) {
        ShowNotices(end.notices);
        throw;
    }
}
