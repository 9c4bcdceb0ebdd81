#pragma once

#include "core/ui/DumpFileBox.h"
#include "core/ui/WindowContext.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

// "Adatbázis import" and "Adatbázis hozzáadása": loads a dump file, replacing every
// database ("Meglévő adatbázis törlése" on, the start state; the box is hidden unless a
// caller shows it) or adding the condominiums chosen from it. The window ends accepted
// once a load was tried, so that a condominium is chosen next; otherwise rejected.
class TfrmDatabaseImport : public QDialog {
    Q_OBJECT
public:
    TfrmDatabaseImport(const WindowContext &context, QWidget *parent = nullptr);

    Q_INVOKABLE void SetFrameCaption(const QString &caption);

    QLabel *Label1;
    DumpFileBox *fileBox;
    QLineEdit *Filename;
    QCheckBox *cbxOverwrite;
    QPushButton *btnImport;
    QPushButton *btnClose;

    void btnImportClick();

    // A window closed is ready to be shown again as new.
    void done(int result) override;

private:
    const WindowContext m_context;
};
