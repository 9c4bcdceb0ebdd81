/*
 * Stands in as the message presenter while it lives, keeping each request shown and answering from
 * a queue of scripted replies, otherwise with the first button.
 */
#include "tests/support/MessageRecorder.h"

MessageRecorder::MessageRecorder()
    : m_previous(CurrentMessagePresenter())
{
    SetMessagePresenter(this);
}

MessageRecorder::~MessageRecorder()
{
    SetMessagePresenter(m_previous);
}

MessageReply MessageRecorder::present(const MessageRequest &request)
{
    m_shown.append(request);
    if (!m_script.isEmpty())
        return m_script.dequeue();
    MessageReply reply;
    // With no buttons listed, the answer is OK; the input text comes back unchanged.
    reply.result = request.buttons.isEmpty() ? static_cast<int>(DlgButton::OK) : static_cast<int>(request.buttons.first());
    reply.text = request.inputText;
    return reply;
}

void MessageRecorder::answer(int result, const QString &text)
{
    m_script.enqueue(MessageReply{result, text});
}

QStringList MessageRecorder::texts() const
{
    QStringList result;
    for (const MessageRequest &request : m_shown)
        result << request.text;
    return result;
}
