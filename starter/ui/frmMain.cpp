/*
 * Builds the wizard's four pages in one stacked widget and routes each button to a StarterSteps
 * call, switching pages by the outcome. Steps that run to their end are wrapped in BusyWindow,
 * which disables the page stack, shows a wait cursor and sets m_busy; closeEvent refuses to close
 * while m_busy is set. The installation is watched without BusyWindow, keeping its own wait cursor
 * through setWaitCursor. A close sets m_closing, which the watch's stop callback returns to give
 * up. A step that launches the main program closes the window.
 */
#include "starter/ui/frmMain.h"

#include "core/ui/WindowParts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace starter {

namespace {

// The bold font is a copy of the label's own, so size and family still follow the style.
QLabel *Title(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The stretch comes first, so both buttons sit at the right edge.
QHBoxLayout *ButtonRow(QPushButton *first, QPushButton *second)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(first);
    row->addWidget(second);
    return row;
}

// With the text hidden, the bar shows only its position between 0 and maximum.
QProgressBar *ProgressBar(int maximum, const char *name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, maximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

// Keeps the pages from reacting while a step runs. The window itself stays enabled, so
// the boxes that a step shows over it can be answered.
class BusyWindow {
public:
    // The constructor sets the flag, disables the widget and pushes a cursor. The destructor
    // undoes these in reverse order, so an early return or an exception still re-enables the pages
    // and pops the cursor. Override cursors stack, so each push needs exactly one pop.
    BusyWindow(QWidget *window, bool &busy)
        : m_window(window)
        , m_busy(busy)
    {
        m_busy = true;
        m_window->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyWindow()
    {
        QApplication::restoreOverrideCursor();
        m_window->setEnabled(true);
        m_busy = false;
    }

private:
    QWidget *m_window;
    bool &m_busy;
};

} // namespace

// Pages are added in the order of the Page enum, so the enum values are also their stack indexes.
// The buttons exist only once the build functions have run, which is why the connections come
// after them.
TfrmMain::TfrmMain(StarterSteps &steps, QWidget *parent)
    : QWidget(parent)
    , m_steps(steps)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Omnar Indítópult"));

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addWidget(buildDatabasePage());
    PageControl1->addWidget(buildInstallPage());
    PageControl1->addWidget(buildStartPage());
    PageControl1->addWidget(buildRemotePage());
    PageControl1->setCurrentIndex(PageDatabase);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);

    connect(btnNext1, &QPushButton::clicked, this, &TfrmMain::btnNext1Click);
    connect(btnNext2, &QPushButton::clicked, this, &TfrmMain::btnNext2Click);
    // The start page's Next shares btnNext2's slot, so it runs the finishing step again from the
    // start.
    connect(btnNext3, &QPushButton::clicked, this, &TfrmMain::btnNext2Click);
    connect(btnTest, &QPushButton::clicked, this, &TfrmMain::btnTestClick);
    connect(btnNext4, &QPushButton::clicked, this, &TfrmMain::btnNext4Click);
    for (QPushButton *close : {btnKilep1, btnKilep2, btnKilep3})
        connect(close, &QPushButton::clicked, this, &QWidget::close);

    // The width is fixed at 480 and the height comes from the layout's hint. The window is centred
    // on the primary screen's available area, and left where it is when there is no screen.
    setFixedWidth(480);
    resize(480, sizeHint().height());
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QWidget *TfrmMain::buildDatabasePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsAdatbazis"));
    rgStep1 = new QGroupBox(page);
    rgStep1->setObjectName(QStringLiteral("rgStep1"));
    auto *local = new QRadioButton(QStringLiteral("Ezen a gépen fut"), rgStep1);
    auto *remote = new QRadioButton(QStringLiteral("Másik gépen fut"), rgStep1);
    // Ids 0 and 1 are what rgStep1Index returns. The group is parented to the window, not to the
    // group box. Local starts checked.
    m_step1Buttons = new QButtonGroup(this);
    m_step1Buttons->addButton(local, 0);
    m_step1Buttons->addButton(remote, 1);
    local->setChecked(true);
    auto *choices = new QVBoxLayout(rgStep1);
    choices->addWidget(local);
    choices->addWidget(remote);

    auto *note = new QLabel(QStringLiteral("Az elsőt válassza akkor is ha most szeretné telepíteni az adatbázisszervert!"), page);
    note->setWordWrap(true);
    btnNext1 = MakeButton(page, "btnNext1", "Tovább");
    btnKilep1 = MakeButton(page, "btnKilep1", "Bezár");

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Title(QStringLiteral("Adatbázis"), page));
    layout->addWidget(new QLabel(QStringLiteral("Az adatbázis szerver elérhetősége"), page));
    layout->addWidget(rgStep1);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(ButtonRow(btnNext1, btnKilep1));
    return page;
}

QWidget *TfrmMain::buildInstallPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsTelepites"));
    // The range is kInstallSteps, but during the installation the bar only cycles. It shows
    // activity, not a share done.
    spb1 = ProgressBar(StarterSteps::kInstallSteps, "spb1", page);
    btnNext2 = MakeButton(page, "btnNext2", "Tovább");
    btnKilep2 = MakeButton(page, "btnKilep2", "Bezár");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Title(QStringLiteral("Telepítés"), page));
    layout->addWidget(new QLabel(QStringLiteral("SQL szerver telepítése..."), page));
    layout->addWidget(new QLabel(QStringLiteral("A telepítés befejeztével kérem kattintson a tovább gombra."), page));
    layout->addWidget(spb1);
    layout->addStretch();
    layout->addLayout(ButtonRow(btnNext2, btnKilep2));
    return page;
}

QWidget *TfrmMain::buildStartPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsInditas"));
    spb2 = ProgressBar(StarterSteps::kStartSteps, "spb2", page);
    btnNext3 = MakeButton(page, "btnNext3", "Tovább");
    btnKilep3 = MakeButton(page, "btnKilep3", "Bezár");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Title(QStringLiteral("Indítás"), page));
    layout->addWidget(new QLabel(QStringLiteral("Alap adatbázis létrehozása..."), page));
    layout->addWidget(new QLabel(QStringLiteral("Türelem, a program automatikusan el fog indulni."), page));
    layout->addWidget(spb2);
    layout->addStretch();
    layout->addLayout(ButtonRow(btnNext3, btnKilep3));
    return page;
}

QWidget *TfrmMain::buildRemotePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsElerhetoseg"));
    // The defaults are localhost and port 3306. The password field hides its echo.
    txtGep = MakeEdit(page, "txtGep");
    txtGep->setText(QStringLiteral("localhost"));
    PortEdit = MakeEdit(page, "PortEdit");
    PortEdit->setText(QStringLiteral("3306"));
    UsernameEdit = MakeEdit(page, "UsernameEdit");
    PasswordEdit = MakeEdit(page, "PasswordEdit");
    PasswordEdit->setEchoMode(QLineEdit::Password);
    btnTest = MakeButton(page, "btnTest", "Kapcsolat tesztelése");
    btnNext4 = MakeButton(page, "btnNext4", "Befejezés");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Távoli gép neve vagy IP címe:"), txtGep);
    form->addRow(QStringLiteral("Port:"), PortEdit);
    form->addRow(QStringLiteral("Username:"), UsernameEdit);
    form->addRow(QStringLiteral("Password:"), PasswordEdit);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Title(QStringLiteral("Adatbázis elérhetősége"), page));
    layout->addWidget(new QLabel(QStringLiteral("Kérem adja meg az adatbázis elérhetőségét!"), page));
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(ButtonRow(btnTest, btnNext4));
    return page;
}

int TfrmMain::currentPage() const
{
    return PageControl1->currentIndex();
}

// checkedId gives -1 when no button is checked.
int TfrmMain::rgStep1Index() const
{
    return m_step1Buttons->checkedId();
}

// An index with no button in the group is ignored.
void TfrmMain::setRgStep1Index(int index)
{
    if (QAbstractButton *button = m_step1Buttons->button(index))
        button->setChecked(true);
}

// The repaint draws the new page at once, before the slot goes on into a step that blocks.
void TfrmMain::showPage(int page)
{
    PageControl1->setCurrentIndex(page);
    repaint();
}

// The close is refused while a BusyWindow step runs. Otherwise m_closing is set for the install
// watch, and a wait cursor still on from install() is released, because the window may close
// before install() resets it.
void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    m_closing = true;
    setWaitCursor(false);
    QWidget::closeEvent(event);
}

// Tracks whether this window's own override cursor is pushed, so repeated calls push or pop it at
// most once. BusyWindow's cursor is separate and stacks on top of it.
void TfrmMain::setWaitCursor(bool on)
{
    if (on == m_waitCursor)
        return;
    m_waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The remote choice only switches page. The local step runs busy. Its BusyWindow scope ends before
// close() or install(), so m_busy no longer refuses the close and the install page is enabled
// again.
void TfrmMain::btnNext1Click()
{
    if (rgStep1Index() == 1) {
        showPage(PageRemote);
        return;
    }
    StarterSteps::LocalOutcome outcome;
    {
        BusyWindow busy(PageControl1, m_busy);
        outcome = m_steps.useLocalServer();
    }
    if (outcome == StarterSteps::LocalOutcome::Launched)
        close();
    else if (outcome == StarterSteps::LocalOutcome::Install)
        install();
}

// Next stays disabled until Done. If beginInstall fails, only the close button is left. Each tick
// moves the bar one step and wraps after the maximum, so 14 goes to 0. A Pending result (stopped
// by a close) or Failed also leaves Next disabled.
void TfrmMain::install()
{
    showPage(PageInstall);
    spb1->setValue(0);
    btnNext2->setEnabled(false);
    setWaitCursor(true);
    if (!m_steps.beginInstall()) {
        setWaitCursor(false);
        return;
    }
    const ServerSetup::Install result = m_steps.watchInstall(
        [this] { spb1->setValue(spb1->value() >= spb1->maximum() ? 0 : spb1->value() + 1); },
        [this] { return m_closing; });
    setWaitCursor(false);
    if (result == ServerSetup::Install::Done) {
        spb1->setValue(spb1->maximum());
        btnNext2->setEnabled(true);
    }
}

// Reached from both the install page and the start page. Each progress call repaints the bar at
// once, because finishLocal runs without returning to the event loop. The scope ends before
// close() so the close is not refused.
void TfrmMain::btnNext2Click()
{
    showPage(PageStart);
    spb2->setValue(0);
    bool finished = false;
    {
        BusyWindow busy(PageControl1, m_busy);
        finished = m_steps.finishLocal([this](int position) {
            spb2->setValue(position);
            spb2->repaint();
        });
    }
    if (finished)
        close();
}

// The fields are the raw texts; the port is parsed only inside StarterSteps.
ConnectionFields TfrmMain::fields() const
{
    return ConnectionFields{txtGep->text(), PortEdit->text(), UsernameEdit->text(), PasswordEdit->text()};
}

// Busy only while the test runs; the page stays either way.
void TfrmMain::btnTestClick()
{
    BusyWindow busy(PageControl1, m_busy);
    m_steps.testConnection(fields());
}

void TfrmMain::btnNext4Click()
{
    bool finished = false;
    {
        BusyWindow busy(PageControl1, m_busy);
        // Runs busy, but the scope closes before close() so that m_busy does not block it.
        finished = m_steps.finishRemote(fields());
    }
    if (finished)
        close();
}

} // namespace starter
