/*
 * Builds and runs the parameter dialog of the open condominium. The constructor only creates the
 * widgets and their wiring; FormShow fills every field each time the program shows the dialog,
 * from the print settings, the estate values, the parameters and the data module's web-export
 * switches. btnSaveClick writes the editable web-export fields straight into the data module, then
 * saves the print settings through RunGuarded and closes, which deletes the dialog. The web-export
 * panel is visible only while the main window is in diagnostic mode.
 */
#include "core/ui/frmParameterek.h"

#include "core/db/DataModule.h"
#include "core/platform/MessageBoxes.h"
#include "core/estate/ParameterSettings.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmMain.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Puts the radio buttons in a titled box with a horizontal row and returns the button group
// through group, created as a child of the box. Each button's id is its index in items, so
// checkedId() and button(id) map straight to list positions: for {"Kicsi", "Közepes", "Nagy"}, id
// 2 is "Nagy".
QGroupBox *RadioGroup(QWidget *parent, const char *name, const QString &title, const QStringList &items, QButtonGroup *&group)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    group = new QButtonGroup(box);
    auto *layout = new QHBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], box);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return box;
}

// A check box with a UTF-8 caption and the given object name; an empty caption is allowed and set
// later, as for chbStandardMessage.
QCheckBox *Check(QWidget *parent, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A line edit from MakeEdit, disabled when enabled is false; the disabled fields of this dialog
// are shown but never read back on save.
QLineEdit *Edit(QWidget *parent, const char *name, bool enabled = true)
{
    QLineEdit *edit = MakeEdit(parent, name);
    edit->setEnabled(enabled);
    return edit;
}

} // namespace

TfrmParameterek::TfrmParameterek(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmParameterek"));
    setWindowTitle(QStringLiteral("Paraméter beállítások"));
    // The dialog is deleted when it closes, so both a successful save and the close button end its
    // life.
    setAttribute(Qt::WA_DeleteOnClose);

    rbgPrintSize = RadioGroup(this, "rbgPrintSize", QStringLiteral("Nyomtatási betűméret:"),
                              {QStringLiteral("Kicsi"), QStringLiteral("Közepes"), QStringLiteral("Nagy")}, printSizes);
    Label7 = new QLabel(QStringLiteral("Közös képviselő :"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    txtKKName = Edit(this, "txtKKName");
    chbStandardMessage = Check(this, "chbStandardMessage", "");
    lblStandardMessageAddress = new QLabel(this);
    lblStandardMessageAddress->setObjectName(QStringLiteral("lblStandardMessageAddress"));
    lblStandardMessageAddress->setWordWrap(true);
    auto *label8 = new QLabel(QStringLiteral("Üzenet az egyenlegközlőn:"), this);
    label8->setObjectName(QStringLiteral("Label8"));
    txtMsg = new QPlainTextEdit(this);
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    CheckBox9 = Check(this, "CheckBox9", "Partner email, telefon, adószám elrejtése");

    webExportPanel = new QWidget(this);
    webExportPanel->setObjectName(QStringLiteral("webExportPanel"));
    CheckBox1 = Check(webExportPanel, "CheckBox1", "Webexport engedélyezése");
    CheckBox2 = Check(webExportPanel, "CheckBox2", "Webexport debug");
    CheckBox3 = Check(webExportPanel, "CheckBox3", "Webexport kihagyása indításkor");
    CheckBox4 = Check(webExportPanel, "CheckBox4", "Webexport szimuláció");
    CheckBox5 = Check(webExportPanel, "CheckBox5", "Automatikus webexport");
    CheckBox6 = Check(webExportPanel, "CheckBox6", "Webexport válasz kiíratás");
    CheckBox7 = Check(webExportPanel, "CheckBox7", "HTTPS kapcsolat");
    // HTTPS is shown as a fixed setting: FormShow always checks it and save does not read it.
    CheckBox7->setEnabled(false);
    rgpWebExportPacket = RadioGroup(webExportPanel, "rgpWebExportPacket", QStringLiteral("WebExport csomag"),
                                    {QStringLiteral("Táblánként"), QStringLiteral("Házanként"), QStringLiteral("Mind egyben")}, packets);
    rgpWebExportMode = RadioGroup(webExportPanel, "rgpWebExportMode", QStringLiteral("WebExport mód"),
                                  {QStringLiteral("Memory"), QStringLiteral("File"), QStringLiteral("Zip File")}, modes);
    // The transfer-mode group only displays transferKind; it is disabled and hidden, and save does
    // not write it back.
    rgpWebExportMode->setEnabled(false);
    rgpWebExportMode->hide();
    txtWebexportPhpScript = Edit(webExportPanel, "txtWebexportPhpScript", false);
    txtWebExportPhpScriptHTTPS = Edit(webExportPanel, "txtWebExportPhpScriptHTTPS");
    txtWebExportPhpScriptHTTPSTMP = Edit(webExportPanel, "txtWebExportPhpScriptHTTPSTMP", false);
    txtWebexportPassword = Edit(webExportPanel, "txtWebexportPassword", false);
    txtWebexportPassword->setEchoMode(QLineEdit::Password);
    txtDumpDirectory = Edit(webExportPanel, "txtDumpDirectory");
    txtInterval = Edit(webExportPanel, "txtInterval");

    auto *web = new QFormLayout(webExportPanel);
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7})
        web->addRow(box);
    web->addRow(rgpWebExportPacket);
    web->addRow(rgpWebExportMode);
    web->addRow(QStringLiteral("Omnar szerver név:"), txtWebexportPhpScript);
    web->addRow(QStringLiteral("Karvo szerver név:"), txtWebExportPhpScriptHTTPS);
    web->addRow(QStringLiteral("TMP Karvo szerver név:"), txtWebExportPhpScriptHTTPSTMP);
    web->addRow(QStringLiteral("Webexport password:"), txtWebexportPassword);
    web->addRow(QStringLiteral("Dump könyvtár:"), txtDumpDirectory);
    web->addRow(QStringLiteral("Webexport intervallum:"), txtInterval);

    btnSave = MakeButton(this, "btnSave", "Adatok mentése");
    btnClose = MakeButton(this, "btnClose", "Kilépés mentés nélkül");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rbgPrintSize);
    layout->addWidget(Label7);
    layout->addWidget(txtKKName);
    layout->addWidget(chbStandardMessage);
    layout->addWidget(lblStandardMessageAddress);
    layout->addWidget(label8);
    layout->addWidget(txtMsg);
    layout->addWidget(CheckBox9);
    layout->addWidget(webExportPanel);
    layout->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TfrmParameterek::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmParameterek::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring the window from minimised keeps what was typed; only opening it resets.
    if (event->spontaneous())
        return;
    FormShow();
}

void TfrmParameterek::FormShow()
{
    // Without a data module the fields keep the empty state the constructor gave them.
    if (!m_context.hasDataModule())
        return;
    const PrintSettings p = CurrentPrintSettings(m_context.settings());
    // button() returns nullptr for an id outside 0–2, so an out-of-range stored size leaves no
    // button checked, and a save then stores 0.
    if (QAbstractButton *size = printSizes->button(p.fontSize))
        size->setChecked(true);
    txtKKName->setText(p.estateAgent);
    // The same label serves both kinds of estate; its caption switches on isHousingCooperative.
    Label7->setText(m_context.estateValues().isHousingCooperative ? QStringLiteral("Lakásszövetkezeti Elnök:")
                                                                   : QStringLiteral("Közös képviselő :"));
    chbStandardMessage->setChecked(p.standardMessage);
    // Both the check box caption and the address note come from params().karvoServerName; the note
    // is hidden whenever the text derived from it is empty.
    const QString &webAddress = m_context.params().karvoServerName;
    chbStandardMessage->setText(StandardMessageCaption(webAddress));
    lblStandardMessageAddress->setText(StandardMessageAddressNote(webAddress));
    lblStandardMessageAddress->setVisible(!lblStandardMessageAddress->text().isEmpty());
    txtMsg->setPlainText(p.message);
    CheckBox9->setChecked(p.hidePartnerData);

    const WebExportSwitches &w = m_context.webExport();
    CheckBox1->setChecked(w.enabled);
    CheckBox2->setChecked(w.debug);
    CheckBox3->setChecked(w.skipAtStart);
    CheckBox4->setChecked(w.simulation);
    CheckBox5->setChecked(w.autoExport);
    CheckBox6->setChecked(w.showAnswers);
    CheckBox7->setChecked(true);
    if (QAbstractButton *packet = packets->button(w.packetMode))
        packet->setChecked(true);
    if (QAbstractButton *mode = modes->button(w.transferKind))
        mode->setChecked(true);
    txtWebexportPhpScript->setText(m_context.params().omnarServerName);
    txtWebExportPhpScriptHTTPS->setText(m_context.params().karvoServerName);
    txtWebExportPhpScriptHTTPSTMP->setText(WebExportSwitches::kAlternativeAddress);
    txtWebexportPassword->setText(WebExportSwitches::kPassword);
    txtDumpDirectory->setText(w.dumpDir);
    txtInterval->setText(w.interval);

    // With no main window, or outside diagnostic mode, the web-export panel is hidden.
    const bool diagnostic = frmMain && frmMain->DiagnosticMode;
    webExportPanel->setVisible(diagnostic);
    // In diagnostic mode the height is freed so the taller panel fits; otherwise the dialog is
    // pinned at 390 pixels high.
    if (diagnostic) {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        setFixedHeight(390);
    }
}

void TfrmParameterek::btnSaveClick()
{
    // The switches and the service's address are the data module's own, changed here.
    TdmPartner &dm = m_context.dataModule();
    // The changes go directly into the data module's switches and take effect before the print
    // settings are saved.
    WebExportSwitches &w = dm.webExport;
    w.enabled = CheckBox1->isChecked();
    w.debug = CheckBox2->isChecked();
    w.skipAtStart = CheckBox3->isChecked();
    w.simulation = CheckBox4->isChecked();
    w.autoExport = CheckBox5->isChecked();
    w.showAnswers = CheckBox6->isChecked();
    // checkedId() is -1 when no button is checked; max turns that into 0, the first option.
    w.packetMode = std::max(0, packets->checkedId());
    w.dumpDir = txtDumpDirectory->text();
    w.interval = txtInterval->text();
    // Only this editable address is written back; the disabled server name, alternative address
    // and password fields are display-only.
    dm.params.karvoServerName = txtWebExportPhpScriptHTTPS->text();

    PrintSettings p;
    p.fontSize = std::max(0, printSizes->checkedId());
    p.estateAgent = txtKKName->text();
    p.standardMessage = chbStandardMessage->isChecked();
    p.message = txtMsg->toPlainText();
    p.hidePartnerData = CheckBox9->isChecked();
    // On failure RunGuarded returns false and the dialog stays open with its inputs; the switch
    // and address changes made above are not undone.
    if (!RunGuarded([&] {
        SavePrintSettings(m_context.estate(), m_context.settings(), p);
    }))
        return;
    // After a successful save the main window shows the open condominium's name again, before the
    // dialog closes and is deleted.
    if (frmMain)
        frmMain->ShowEstateName(m_context.estateValues().name);
    close();
}
