#include "register/ui/UnitPicker.h"

#include "core/db/DataModule.h"
#include "core/ui/frmMain.h"
#include "register/ui/frmAlbetetek.h"

#include <QPushButton>

int ShowUnitPicker(QWidget *caller)
{
    auto *window = qobject_cast<TfrmAlbetetek *>(TfrmMain::FindForm(QStringLiteral("frmAlbetetek")));
    if (!window || window->isVisible())
        window = new TfrmAlbetetek(caller);
    window->btnKeresOK->setVisible(true);
    window->btnKeresCancel->setVisible(true);
    const int result = window->exec();
    return result == TfrmAlbetetek::kResultOK ? TfrmAlbetetek::kResultOK : TfrmAlbetetek::kResultCancel;
}

QSqlRecord PickedUnit()
{
    return dmPartner ? dmPartner->datasets().currentRecord(QStringLiteral("qryAlbetetek")) : QSqlRecord();
}
