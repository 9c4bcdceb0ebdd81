#pragma once

#include "core/dump/DumpText.h"
#include "core/ui/EstateCheckList.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// "Adatbázis hozzáadása": the choice of the dump's condominiums to add. Condominiums the
// installation holds already are red and will be overwritten. "Import" writes the check
// marks into the estates' chosen flags.
class TfrmReszlegesImport : public QDialog {
    Q_OBJECT
public:
    TfrmReszlegesImport(QList<DumpEstate> &estates, QWidget *parent = nullptr);

    QLabel *Label1;
    EstateCheckList *ListView1;
    QPushButton *btnImport;
    QPushButton *btnClose;

    void btnImportClick();

private:
    QList<DumpEstate> &m_estates;
};
