#pragma once

#include "core/ui/WindowContext.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

class QButtonGroup;
class QGroupBox;

// "Paraméter beállítások": print and notice settings of the open condominium, and in
// diagnostic mode the web export's switches for this run of the program.
class TfrmParameterek : public QDialog {
    Q_OBJECT
public:
    TfrmParameterek(const WindowContext &context, QWidget *parent = nullptr);

    QGroupBox *rbgPrintSize;
    QButtonGroup *printSizes;
    QLabel *Label7;
    QLineEdit *txtKKName;
    QCheckBox *chbStandardMessage;
    QLabel *lblStandardMessageAddress; // says why the notices leave the message out
    QPlainTextEdit *txtMsg;
    QCheckBox *CheckBox9;

    QWidget *webExportPanel;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7;
    QGroupBox *rgpWebExportPacket, *rgpWebExportMode;
    QButtonGroup *packets, *modes;
    QLineEdit *txtWebexportPhpScript, *txtWebExportPhpScriptHTTPS, *txtWebExportPhpScriptHTTPSTMP, *txtWebexportPassword,
        *txtDumpDirectory, *txtInterval;

    QPushButton *btnSave, *btnClose;

    void FormShow();
    void btnSaveClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    const WindowContext m_context;
};
