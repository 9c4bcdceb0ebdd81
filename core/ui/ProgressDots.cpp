/*
 * Turns the main window's condominium label into a row of progress dots during a dump. It also
 * runs an export window's write step with those dots: it checks the condominium names, reports the
 * write's error or success, and then puts the name back.
 */
#include "core/ui/ProgressDots.h"

#include "core/db/EstateSettings.h"
#include "core/estate/EstateManagement.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/WindowRun.h"
#include "core/ui/frmMain.h"

#include <QDialog>

ProgressDot LabelDots::callback()
{
    return [this] {
        if (!frmMain)
            return;
        // The first dot replaces the label's text and later ones are appended, giving ".", "..",
        // "..."; repaint draws each dot at once.
        frmMain->lblHaz->setText(m_started ? frmMain->lblHaz->text() + QLatin1Char('.') : QStringLiteral("."));
        m_started = true;
        frmMain->lblHaz->repaint();
    };
}

void LabelDots::restore()
{
    if (frmMain)
        frmMain->ShowEstateName(m_context.hasDataModule() ? m_context.estateValues().name : QString());
    // Resetting the flag lets the same object start again from a single dot.
    m_started = false;
}

void RunDatabaseExport(QDialog *window, const WindowContext &context,
                       const std::function<QString(const ProgressDot &)> &write, const QString &success)
{
    if (!context.hasDataModule())
        return;
    const WindowRun run(window); // the dump tool is waited for with the window system working
    LabelDots dots(context);
    try {
        if (!ShowVerdict(CheckEstateNames(context.common())))
            return;
        const QString error = write(dots.callback());
        if (!error.isEmpty()) {
            ShowError(QStringLiteral("Hiba történt az exportálás során! ") + error);
        } else {
            window->accept();
            ShowInfo(success);
        }
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    dots.restore();
}
