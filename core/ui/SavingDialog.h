#pragma once

#include <QString>

#include <functional>

class QDialog;

// An edit dialog that writes before it closes, so that a write the database refuses leaves the
// user in the dialog with what was typed.
//
// The owner runs the dialog with ExecSaving and hands in the write. The dialog's save buttons
// (results 1 save and 4 save and next), once the dialog's own checks pass, close it with
// CloseSaved: the write runs, and only a write that ran to its end closes the dialog. A write
// returns false for a refusal it has shown itself; an exception it throws is shown in an error
// box (as RunGuarded). A dialog run with plain exec() closes as before, without a write.

using DialogWrite = std::function<bool(int result)>;

// Runs the dialog modally with write as its save; returns the modal result. The end of the
// program met by the write closes the dialog and goes on from here.
int ExecSaving(QDialog &dialog, const DialogWrite &write);

// The write handed to ExecSaving, for a save result: true when it ran to its end, or when there
// is nothing to write (no write handed in, or a result that is not a save).
bool WrittenBeforeClosing(QDialog &dialog, int result);

// Closes the dialog with result once WrittenBeforeClosing allows it.
void CloseSaved(QDialog &dialog, int result);

// The input box (InputQuery) with the same promise: it asks until write, handed the typed text,
// runs to its end, and asks again with what was typed after a refusal (a false return, or an
// exception shown as above). False when the user cancels.
bool InputSaving(const QString &caption, const QString &prompt, QString &value,
                 const std::function<bool(const QString &typed)> &write,
                 const QString &cancelText = QStringLiteral("Cancel"));
