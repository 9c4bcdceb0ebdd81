#pragma once

#include "core/platform/MessageBoxes.h"

// Shows the program's boxes as QMessageBox and QInputDialog.
class QtMessagePresenter final : public MessagePresenter {
public:
    MessageReply present(const MessageRequest &request) override;
};
