#pragma once

#include "updater/UpdaterSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace updater {

// "Admin": the updater's settings. It holds every setting in its controls, also while hidden.
class TfrmAdmin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAdmin(QString localDir, QWidget *parent = nullptr);

    void setSettings(const UpdaterSettings &settings);
    UpdaterSettings settings() const;

    QLineEdit *txtFileNev;
    QComboBox *cbxPrototkoll;
    QCheckBox *cbxVanProxy;
    QPushButton *btnProxyBeallit;
    QWidget *pnlProxy;
    QLineEdit *txtProxySzerver, *txtProxyPort, *txtProxyUser, *txtProxyJelszo;
    QPushButton *btnProxyOK;
    QWidget *pnlFTP;
    QLineEdit *txtFTPserver, *txtFTPusername, *txtFTPJelszo;
    QLineEdit *txtFTPserver2, *txtFTPUserName2, *txtFTPJelszo2;
    QCheckBox *cbxFTPpassziv, *cbxSec;
    QPushButton *Button3, *Button4;
    QLabel *lbSec, *lbTLS, *lbComp;
    QPushButton *btnRogzit;

    // Writes section "upgrade" of the settings file and closes; a file that cannot be
    // written is reported and the window stays open.
    void btnRogzitClick();
    // "Secure FTP Teszt" for server 0 or 1.
    void testServer(int server);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyVisibility();

    QString m_localDir;
};

} // namespace updater
