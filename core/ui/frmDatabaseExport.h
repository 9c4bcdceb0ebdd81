#pragma once

#include "core/ui/DumpFileBox.h"
#include "core/ui/WindowContext.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// "Adatbázis export": every database of the installation into one dump file.
class TfrmDatabaseExport : public QDialog {
    Q_OBJECT
public:
    TfrmDatabaseExport(const WindowContext &context, QWidget *parent = nullptr);

    Q_INVOKABLE void SetFrameCaption(const QString &caption);

    QLabel *Label1;
    DumpFileBox *fileBox;
    QLineEdit *Filename;
    QPushButton *btnImport; // "Export"
    QPushButton *btnClose;

    void btnImportClick();

    // The text the file box starts with: the common database's name and ".Omnar".
    static QString DefaultFileName(const WindowContext &context);

    // A window closed is ready to be shown again as new.
    void done(int result) override;

private:
    const WindowContext m_context;
};
