#include "core/ui/ProgressDots.h"

#include "core/db/DataModule.h"
#include "core/ui/frmMain.h"

ProgressDot LabelDots::callback()
{
    return [this] {
        if (!frmMain)
            return;
        frmMain->lblHaz->setText(m_started ? frmMain->lblHaz->text() + QLatin1Char('.') : QStringLiteral("."));
        m_started = true;
        frmMain->lblHaz->repaint();
    };
}

void LabelDots::restore()
{
    if (frmMain)
        frmMain->ShowEstateName(dmPartner ? dmPartner->CurrentEstateName : QString());
    m_started = false;
}
