#pragma once

#include "starter/StarterSteps.h"

#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace starter {

// The starter's wizard: where the database server runs, its installation and start, or
// the address of a server on another machine. Exactly one of its four pages is shown.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    enum Page { PageDatabase = 0, PageInstall = 1, PageStart = 2, PageRemote = 3 };

    explicit TfrmMain(StarterSteps &steps, QWidget *parent = nullptr);

    int currentPage() const;
    // The radio group "rgStep1": 0 "Ezen a gépen fut", 1 "Másik gépen fut".
    int rgStep1Index() const;
    void setRgStep1Index(int index);

    QStackedWidget *PageControl1;
    QGroupBox *rgStep1;
    QPushButton *btnNext1;
    QPushButton *btnKilep1;
    QProgressBar *spb1;
    QPushButton *btnNext2;
    QPushButton *btnKilep2;
    QProgressBar *spb2;
    QPushButton *btnNext3;
    QPushButton *btnKilep3;
    QLineEdit *txtGep;
    QLineEdit *PortEdit;
    QLineEdit *UsernameEdit;
    QLineEdit *PasswordEdit;
    QPushButton *btnTest;
    QPushButton *btnNext4;

public slots:
    void btnNext1Click();
    void btnNext2Click();
    void btnTestClick();
    void btnNext4Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildDatabasePage();
    QWidget *buildInstallPage();
    QWidget *buildStartPage();
    QWidget *buildRemotePage();
    void showPage(int page);
    void install();
    void setWaitCursor(bool on);
    ConnectionFields fields() const;

    StarterSteps &m_steps;
    QButtonGroup *m_step1Buttons;
    bool m_busy = false;    // a step runs that the user may not interrupt
    bool m_closing = false; // the window was closed while the installation was watched
    bool m_waitCursor = false;
};

} // namespace starter
