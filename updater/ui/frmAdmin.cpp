/*
 * Builds the "Admin" settings window: program name, an editable protocol box, the proxy checkbox
 * and panel, an FTP panel with two server columns and their test buttons, and the save button.
 * setSettings puts values into the controls and settings() reads them back, so the controls are
 * the only store. Saving and testing both call settings() at click time, which means a test uses
 * edits that have not been saved yet. What is shown depends on two things. showEvent closes the
 * proxy panel when the window is opened, and applyVisibility enables the proxy button and shows
 * the FTP panel only for protocol "FTP".
 */
#include "updater/ui/frmAdmin.h"

#include "core/platform/MessageBoxes.h"
#include "core/ui/WindowParts.h"
#include "updater/UpdaterRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace updater {

namespace {

// Wraps MakeEdit; masked edits hide what is typed, as the three password fields need.
QLineEdit *Edit(QWidget *parent, const char *name, bool masked = false)
{
    QLineEdit *edit = MakeEdit(parent, name);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// The labels start hidden. testServer later shows or hides them from the test's outcome.
QLabel *HiddenLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setVisible(false);
    return label;
}

} // namespace

TfrmAdmin::TfrmAdmin(QString localDir, QWidget *parent)
    : QDialog(parent)
    , m_localDir(std::move(localDir))
{
    setObjectName(QStringLiteral("frmAdmin"));
    setWindowTitle(QStringLiteral("Admin"));

    txtFileNev = Edit(this, "txtFileNev");
    cbxPrototkoll = new QComboBox(this);
    cbxPrototkoll->setObjectName(QStringLiteral("cbxPrototkoll"));
    // Only "FTP" is listed, but the box is editable. Any other text, typed or loaded (such as the
    // default "HTTP"), is kept as the protocol and hides the FTP panel.
    cbxPrototkoll->setEditable(true);
    cbxPrototkoll->addItem(QStringLiteral("FTP"));
    cbxVanProxy = new QCheckBox(QStringLiteral("Kapcsolódás PROXY szerveren keresztül"), this);
    cbxVanProxy->setObjectName(QStringLiteral("cbxVanProxy"));
    btnProxyBeallit = MakeButton(this, "btnProxyBeallit", "PROXY beállítás");

    pnlProxy = new QWidget(this);
    pnlProxy->setObjectName(QStringLiteral("pnlProxy"));
    txtProxySzerver = Edit(pnlProxy, "txtProxySzerver");
    txtProxyPort = Edit(pnlProxy, "txtProxyPort");
    txtProxyUser = Edit(pnlProxy, "txtProxyUser");
    txtProxyJelszo = Edit(pnlProxy, "txtProxyJelszo", true);
    btnProxyOK = MakeButton(pnlProxy, "btnProxyOK", "OK");
    auto *proxyForm = new QFormLayout(pnlProxy);
    proxyForm->addRow(QStringLiteral("Proxy szerver:"), txtProxySzerver);
    proxyForm->addRow(QStringLiteral("Proxy szerver port:"), txtProxyPort);
    proxyForm->addRow(QStringLiteral("Felhasználónév:"), txtProxyUser);
    proxyForm->addRow(QStringLiteral("Jelszó:"), txtProxyJelszo);
    proxyForm->addRow(btnProxyOK);

    pnlFTP = new QWidget(this);
    pnlFTP->setObjectName(QStringLiteral("pnlFTP"));
    txtFTPserver = Edit(pnlFTP, "txtFTPserver");
    txtFTPusername = Edit(pnlFTP, "txtFTPusername");
    txtFTPJelszo = Edit(pnlFTP, "txtFTPJelszo", true);
    txtFTPserver2 = Edit(pnlFTP, "txtFTPserver2");
    txtFTPUserName2 = Edit(pnlFTP, "txtFTPUserName2");
    txtFTPJelszo2 = Edit(pnlFTP, "txtFTPJelszo2", true);
    cbxFTPpassziv = new QCheckBox(QStringLiteral("Passzív mód"), pnlFTP);
    cbxFTPpassziv->setObjectName(QStringLiteral("cbxFTPpassziv"));
    // Checked, like UpdaterSettings::passive, until setSettings overrides it.
    cbxFTPpassziv->setChecked(true);
    cbxSec = new QCheckBox(QStringLiteral("Secure Connection (TLS)"), pnlFTP);
    cbxSec->setObjectName(QStringLiteral("cbxSec"));
    // Both buttons share one caption. Button3 tests server 0 and Button4 tests server 1.
    Button3 = MakeButton(pnlFTP, "Button3", "Secure FTP Teszt");
    Button4 = MakeButton(pnlFTP, "Button4", "Secure FTP Teszt");
    lbSec = HiddenLabel(pnlFTP, "lbSec", QStringLiteral("Secure"));
    lbTLS = HiddenLabel(pnlFTP, "lbTLS", QStringLiteral("TLS is supported"));
    lbComp = HiddenLabel(pnlFTP, "lbComp", QStringLiteral("Compression suppored"));
    auto *ftpGrid = new QGridLayout(pnlFTP);
    // side 0 is the first server and side 1 the second. Each label goes to column side*2 and its
    // edit to side*2+1; for example txtFTPUserName2 lands in row 1, column 3.
    QLineEdit *const columns[2][3] = {{txtFTPserver, txtFTPusername, txtFTPJelszo},
                                      {txtFTPserver2, txtFTPUserName2, txtFTPJelszo2}};
    const QString labels[3] = {QStringLiteral("FTP szerver:"), QStringLiteral("Felhasználónév:"), QStringLiteral("Jelszó:")};
    for (int side = 0; side < 2; ++side) {
        for (int row = 0; row < 3; ++row) {
            ftpGrid->addWidget(new QLabel(labels[row], pnlFTP), row, side * 2);
            ftpGrid->addWidget(columns[side][row], row, side * 2 + 1);
        }
    }
    // Each test button sits in row 3, under the edits of its own server.
    ftpGrid->addWidget(Button3, 3, 1);
    ftpGrid->addWidget(Button4, 3, 3);
    ftpGrid->addWidget(cbxFTPpassziv, 4, 0, 1, 2);
    ftpGrid->addWidget(cbxSec, 4, 2, 1, 2);
    auto *labelsRow = new QHBoxLayout;
    labelsRow->addWidget(lbSec);
    labelsRow->addWidget(lbTLS);
    labelsRow->addWidget(lbComp);
    labelsRow->addStretch();
    // The status labels take row 5 across all four columns.
    ftpGrid->addLayout(labelsRow, 5, 0, 1, 4);

    btnRogzit = MakeButton(this, "btnRogzit", "Rögzít");

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Frissíteni kívánt prgram neve (kiterjesztés nélkül):"), txtFileNev);
    top->addRow(QStringLiteral("Frissítés elérésének módja:"), cbxPrototkoll);
    auto *proxyRow = new QHBoxLayout;
    proxyRow->addWidget(cbxVanProxy);
    proxyRow->addWidget(btnProxyBeallit);
    proxyRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(proxyRow);
    layout->addWidget(pnlProxy);
    layout->addWidget(pnlFTP);
    layout->addWidget(btnRogzit, 0, Qt::AlignRight);

    // Both the proxy checkbox and every change of protocol text call applyVisibility, so the FTP
    // panel follows typing.
    connect(cbxVanProxy, &QCheckBox::toggled, this, [this] { applyVisibility(); });
    connect(cbxPrototkoll, &QComboBox::currentTextChanged, this, [this] { applyVisibility(); });
    // The proxy panel opens only through this button and closes through its OK button; no other
    // state tracks it.
    connect(btnProxyBeallit, &QPushButton::clicked, pnlProxy, &QWidget::show);
    connect(btnProxyOK, &QPushButton::clicked, pnlProxy, &QWidget::hide);
    connect(btnRogzit, &QPushButton::clicked, this, &TfrmAdmin::btnRogzitClick);
    connect(Button3, &QPushButton::clicked, this, [this] { testServer(0); });
    connect(Button4, &QPushButton::clicked, this, [this] { testServer(1); });
}

void TfrmAdmin::setSettings(const UpdaterSettings &settings)
{
    txtFileNev->setText(settings.programName);
    cbxPrototkoll->setCurrentText(settings.protocol);
    // Same layout as in the constructor: index i matches settings.servers[i], and the columns are
    // host, user, password.
    QLineEdit *const edits[2][3] = {{txtFTPserver, txtFTPusername, txtFTPJelszo},
                                    {txtFTPserver2, txtFTPUserName2, txtFTPJelszo2}};
    for (int i = 0; i < 2; ++i) {
        edits[i][0]->setText(settings.servers[i].host);
        edits[i][1]->setText(settings.servers[i].user);
        edits[i][2]->setText(settings.servers[i].password);
    }
    txtProxySzerver->setText(settings.proxyHost);
    txtProxyPort->setText(settings.proxyPort);
    txtProxyUser->setText(settings.proxyUser);
    txtProxyJelszo->setText(settings.proxyPassword);
    cbxFTPpassziv->setChecked(settings.passive);
    // Setting the checkbox can emit toggled and call applyVisibility, which updates the proxy
    // button.
    cbxVanProxy->setChecked(settings.useProxy);
}

UpdaterSettings TfrmAdmin::settings() const
{
    UpdaterSettings settings;
    settings.programName = txtFileNev->text();
    settings.protocol = cbxPrototkoll->currentText();
    // The fields go in the same order, host, user, password, that setSettings reads them.
    settings.servers[0] = {txtFTPserver->text(), txtFTPusername->text(), txtFTPJelszo->text()};
    settings.servers[1] = {txtFTPserver2->text(), txtFTPUserName2->text(), txtFTPJelszo2->text()};
    settings.proxyHost = txtProxySzerver->text();
    settings.proxyPort = txtProxyPort->text();
    settings.proxyUser = txtProxyUser->text();
    settings.proxyPassword = txtProxyJelszo->text();
    settings.passive = cbxFTPpassziv->isChecked();
    // cbxSec is not part of the settings; it only feeds testServer.
    settings.useProxy = cbxVanProxy->isChecked();
    return settings;
}

void TfrmAdmin::showEvent(QShowEvent *event)
{
    // Restoring the window from minimised keeps the proxy panel as it was.
    if (!event->spontaneous()) {
        // Shows that come from the program, such as exec(), close the proxy panel and refresh what
        // is visible. Spontaneous shows leave the panel as it was.
        pnlProxy->hide();
        applyVisibility();
    }
    QDialog::showEvent(event);
}

void TfrmAdmin::applyVisibility()
{
    // Unchecking the proxy box disables the button but does not close a proxy panel that is
    // already open.
    btnProxyBeallit->setEnabled(cbxVanProxy->isChecked());
    pnlFTP->setVisible(cbxPrototkoll->currentText() == QLatin1String("FTP"));
}

void TfrmAdmin::btnRogzitClick()
{
    QString refused;
    // The path assumes m_localDir ends with a separator, as the folder RunUpdaterProgram passes
    // does.
    if (!SaveUpdaterSettings(m_localDir + QString::fromLatin1(kUpdaterIniName), settings(), &refused)) {
        // The refusal reason is added after a CRLF only when there is one.
        ShowPlainMessage(QStringLiteral("A zirozaz.ini nem írható.") + (refused.isEmpty() ? QString() : QStringLiteral("\r\n") + refused));
        return;
    }
    // accept() ends exec() only after a successful save; on failure the window stays open.
    accept();
}

void TfrmAdmin::testServer(int server)
{
    // Tests with the current contents of the controls, not the saved file; cbxSec decides whether
    // TLS is asked for.
    const FtpTestOutcome outcome = TestServerDownload(settings(), server, cbxSec->isChecked(), m_localDir);
    lbTLS->setVisible(outcome.secure);
    lbSec->setVisible(outcome.secure);
    // lbComp is always hidden after a test, whatever the outcome.
    lbComp->setVisible(false);
    ShowPlainMessage(FtpTestMessage(outcome));
}

} // namespace updater
