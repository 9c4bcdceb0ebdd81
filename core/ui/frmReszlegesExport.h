#pragma once

#include "core/ui/DumpFileBox.h"
#include "core/ui/WindowContext.h"
#include "core/ui/EstateCheckList.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// "Részleges Adatbázis Export" ("Adatbázis szétválasztása"): the checked condominiums and
// the common database, whose list keeps only those condominiums, into one dump file.
class TfrmReszlegesExport : public QDialog {
    Q_OBJECT
public:
    TfrmReszlegesExport(const WindowContext &context, QWidget *parent = nullptr);

    Q_INVOKABLE void SetFrameCaption(const QString &caption);

    QLabel *Label1;
    EstateCheckList *ListView1;
    DumpFileBox *fileBox;
    QLineEdit *Filename;
    QPushButton *btnExport;
    QPushButton *btnClose;

    // The database names of the checked rows, in list order.
    QStringList CollectEstatesToExport() const;
    void btnExportClick();

private:
    const WindowContext m_context;
    QList<DumpEstate> m_estates;
};
