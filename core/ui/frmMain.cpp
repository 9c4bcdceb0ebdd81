/*
 * Provides the main window. It draws a gradient background with the product name, shows the
 * current condominium's name in the bottom right, and holds six hidden diagnostic overlay labels,
 * the menu bar and a repeating timer. The D key toggles diagnostic mode, which shows the overlays;
 * Timer1 then fills them every 1350 ms with the open windows and the dataset state per connection.
 * The K key opens a new allocation window. The first show queues the start-up sequence and quits
 * if it fails, and the first close runs the shutdown sequence. The global frmMain points at the
 * live instance.
 */
#include "core/ui/frmMain.h"

#include "core/db/DataModule.h"
#include "core/db/Diagnostics.h"
#include "core/platform/ProgramValues.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/FormTag.h"
#include "core/ui/Sequences.h"
#include "core/ui/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>

// Set by the constructor, and cleared by the destructor only if it still points at that instance.
TfrmMain *frmMain = nullptr;

namespace {

// Name of the web balance portal, shown before the product title.
const char *const kPortalName = "Karvo";

QPixmap BackgroundPicture(const QSize &size)
{
    // The size is raised to at least 1x1, so a zero-size client area still gives a pixmap the
    // painter can draw on.
    QPixmap picture(size.expandedTo(QSize(1, 1)));
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(96, 104, 116));
    gradient.setColorAt(1, QColor(44, 50, 60));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 40));
    QFont font(QStringLiteral("Tahoma"));
    // The text scales with height: a 720-high area gives 90 px, and anything under 192 high gets
    // 24 px.
    font.setPixelSize(std::max(24, picture.height() / 8));
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(40, 40, -40, -40), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Omnar"));
    return picture;
}

QLabel *OverlayLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // The labels ignore the mouse, so clicks pass through to whatever lies underneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(16);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->hide();
    return label;
}

QString ScreenLines(QString text)
{
    // Carriage returns become line feeds so the label breaks lines: "a\r\nb" becomes "a\n\nb".
    return text.replace('\r', '\n');
}

} // namespace

TfrmMain::TfrmMain(BalanceDocumentsExporter balanceDocuments, QWidget *parent)
    : QMainWindow(parent)
    , m_balanceDocuments(std::move(balanceDocuments))
{
    frmMain = this;
    setObjectName(QStringLiteral("frmMain"));
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    Image1 = new QLabel(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);

    lblHaz = new QLabel(client);
    lblHaz->setObjectName(QStringLiteral("lblHaz"));
    lblHaz->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(19);
    font.setBold(true);
    lblHaz->setFont(font);
    const QColor tooltipBase = QApplication::palette().color(QPalette::ToolTipBase);
    // The name is drawn in the palette's tooltip base colour on a transparent background.
    lblHaz->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(tooltipBase.name()));

    Label1 = OverlayLabel(client, "Label1");
    Label2 = OverlayLabel(client, "Label2");
    Label3 = OverlayLabel(client, "Label3");
    Label4 = OverlayLabel(client, "Label4");
    Label5 = OverlayLabel(client, "Label5");
    Label6 = OverlayLabel(client, "Label6");

    suiMainMenu1 = menuBar();
    suiMainMenu1->setObjectName(QStringLiteral("suiMainMenu1"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1350);
    QObject::connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    Timer1->start();

    // With an empty name the title ends in " - " and the corner label is empty.
    ShowEstateName(QString());
    FitWindow(this, QSize(1046, 720));
}

TfrmMain::~TfrmMain()
{
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::layoutLabels()
{
    QWidget *client = centralWidget();
    Image1->setGeometry(client->rect());
    Image1->setPixmap(BackgroundPicture(client->size()));
    lblHaz->setGeometry(client->rect().adjusted(10, 10, -16, -12));
    // Example: a client 1046 wide gives columns 174 wide; any client under 900 wide gives 150.
    const int column = std::max(150, client->width() / 6);
    QLabel *labels[] = {Label1, Label2, Label3, Label4, Label5, Label6};
    for (int i = 0; i < 6; ++i)
        labels[i]->setGeometry(8 + i * column, 8, column - 8, client->height() - 60);
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutLabels();
}

QString TfrmMain::TitleFor(const QString &name)
{
    return QString::fromLatin1(kPortalName) + QStringLiteral("/Omnar társasházi könyvelőprogram v") + ProgramVersion()
        + QStringLiteral(" - ") + name;
}

void TfrmMain::ShowEstateName(const QString &name)
{
    setWindowTitle(TitleFor(name));
    const WindowContext program = context();
    // The DEMO suffix appears only when a data module exists and its parameters are in demo mode.
    const bool demo = program.hasDataModule() && program.params().demoMode;
    lblHaz->setText(demo ? name + QStringLiteral(" - DEMO") : name);
}

WindowContext TfrmMain::context() const
{
    return ProgramContext();
}

QWidget *TfrmMain::FindForm(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() != name)
            continue;
        // A window closed for good is only waiting to be deleted.
        if (widget->testAttribute(Qt::WA_DeleteOnClose) && !widget->isVisible())
            continue;
        return widget;
    }
    return nullptr;
}

bool TfrmMain::IsFormOpen(const QString &name)
{
    return FindForm(name) != nullptr;
}

void TfrmMain::CloseEstateForms()
{
    const QWidgetList forms = QApplication::topLevelWidgets();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        QWidget *form = *it;
        const QString name = form->objectName();
        // The main window and the two condominium choosing and management windows are left open;
        // every other visible window is closed.
        if (form == this || name == QLatin1String("frmHazak") || name == QLatin1String("frmHazValt"))
            continue;
        if (form->isVisible() && form->isWindow())
            form->close();
    }
}

void TfrmMain::UpdateMenuAccess()
{
    const WindowContext program = context();
    // The DbErase menu item is shown only in diagnostic mode or in demo mode.
    const bool show = DiagnosticMode || (program.hasDataModule() && program.params().demoMode);
    if (auto *item = suiMainMenu1->findChild<QAction *>(QStringLiteral("DbErase")))
        item->setVisible(show);
}

void TfrmMain::Timer1Timer()
{
    // The timer always runs but does nothing outside diagnostic mode.
    if (!DiagnosticMode)
        return;
    QList<QPair<QString, int>> forms;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isWindow() && !widget->objectName().isEmpty())
            forms.append({widget->objectName(), FormTag(widget)});
    Label1->setText(ScreenLines(FormsOverlayText(forms)));
    const WindowContext program = context();
    if (!program.hasDataModule())
        return;
    QLabel *labels[] = {Label2, Label3, Label4, Label5, Label6};
    const QString connections[] = {TdmPartner::dbConfig, TdmPartner::dbCommon, TdmPartner::dbEstate,
                                   TdmPartner::dbCommonRoot, TdmPartner::dbConfigRoot};
    // Label2 to Label6 are paired in order with the five connections listed above.
    for (int i = 0; i < 5; ++i)
        labels[i]->setText(ScreenLines(DatasetsOverlayText(program.datasets(), connections[i])));
}

void TfrmMain::keyPressEvent(QKeyEvent *event)
{
    const QString key = event->text();
    if (key == QLatin1String("d") || key == QLatin1String("D")) {
        DiagnosticMode = !DiagnosticMode;
        // The web export settings flag is flipped together with diagnostic mode.
        ShowWebExportSettings = !ShowWebExportSettings;
        for (QLabel *label : {Label1, Label2, Label3, Label4, Label5, Label6})
            label->setVisible(DiagnosticMode);
        UpdateMenuAccess();
        return;
    }
    if (key == QLatin1String("k") || key == QLatin1String("K")) {
        // A new allocation window on every press.
        if (QWidget *allocation = FormRegistry::Create(QStringLiteral("TfrmKKtgLeosztas"), this))
            allocation->show();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_shown restricts layout and start-up to the first show.
    if (m_shown)
        return;
    m_shown = true;
    layoutLabels();
    // The start-up sequence runs once the window is on screen.
    QMetaObject::invokeMethod(this, [this] {
        if (!RunStartupSequence(*this))
            QApplication::exit(0);
    }, Qt::QueuedConnection);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // m_closing keeps repeated close events from running the shutdown sequence twice.
    if (!m_closing) {
        m_closing = true;
        RunShutdownSequence(*this);
    }
    QMainWindow::closeEvent(event);
}
