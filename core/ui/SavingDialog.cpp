/*
 * Keeps, for each dialog run through ExecSaving, the write to run before it closes, in a table
 * keyed by the dialog. WrittenBeforeClosing looks the dialog up and runs the write for save
 * results. It stores any ProgramEnd thrown there, and ExecSaving throws it again after the event
 * loop returns. A nested run of the same dialog puts the outer entry back when it leaves.
 */
#include "core/ui/SavingDialog.h"

#include "core/platform/MessageBoxes.h"
#include "core/platform/ProgramEnd.h"
#include "core/ui/GuardedAction.h"

#include <QDialog>
#include <QHash>
#include <QScopeGuard>

#include <exception>

namespace {

// Results 1 and 4 are the save buttons; 2 is the result used when the end of the program closes
// the dialog.
constexpr int kResultSave = 1;
constexpr int kResultSaveNext = 4;
constexpr int kResultCancel = 2;

struct Saving {
    DialogWrite write;
    std::exception_ptr end;
};

// The dialogs now running with a write (windows live on the one GUI thread).
QHash<const QDialog *, Saving *> &Running()
{
    static QHash<const QDialog *, Saving *> running;
    return running;
}

} // namespace

int ExecSaving(QDialog &dialog, const DialogWrite &write)
{
    Saving saving{write, {}};
    // An entry already present belongs to an outer run of the same dialog. The guard restores it,
    // or removes this entry, even when exec or the rethrow leaves by exception, so the table never
    // keeps a pointer to this stack object.
    Saving *const outer = Running().value(&dialog, nullptr);
    Running().insert(&dialog, &saving);
    const auto restore = qScopeGuard([&] {
        if (outer)
            Running().insert(&dialog, outer);
        else
            Running().remove(&dialog);
    });
    const int result = dialog.exec();
    if (saving.end)
        std::rethrow_exception(saving.end);
    return result;
}

bool WrittenBeforeClosing(QDialog &dialog, int result)
{
    Saving *const saving = Running().value(&dialog, nullptr);
    // With no entry (plain exec()), an empty write or a non-save result, the dialog closes as
    // before.
    if (!saving || !saving->write || (result != kResultSave && result != kResultSaveNext))
        return true;
    bool written = false;
    try {
        RunGuarded([&] {
            written = saving->write(result);
        });
    } catch (const ProgramEnd &) {
        // Not thrown through the dialog's event loop: ExecSaving throws it again.
        saving->end = std::current_exception();
        // The qualified call uses QDialog's own done, not an override in the dialog's class.
        dialog.QDialog::done(kResultCancel);
    }
    return written;
}

void CloseSaved(QDialog &dialog, int result)
{
    if (WrittenBeforeClosing(dialog, result))
        dialog.done(result);
}

bool InputSaving(const QString &caption, const QString &prompt, QString &value,
                 const std::function<bool(const QString &typed)> &write, const QString &cancelText)
{
    // value keeps what was typed, so the next InputQuery shows it again after a refusal.
    while (InputQuery(caption, prompt, value, cancelText)) {
        bool written = false;
        RunGuarded([&] {
            written = write(value);
        });
        if (written)
            return true;
    }
    return false;
}
