/*
 * Builds common-cost balance reports per unit, per owner or as a summary; applyMode picks which
 * from the window title. The result is a notice preview, a list in the window's own TfrmBrowse, or
 * web-export documents. The setup methods set the title, flags and dates before the window is
 * shown, and FormShow reapplies the mode on first show. runLegyujt dispatches on m_mode while
 * m_run points at a WindowRun. The RunProgress callbacks from progress() update the two bars, let
 * events run and report stop requests through stopping().
 */
#include "reports/ui/frmKozosKtgStat.h"

#include "core/platform/Clock.h"
#include "core/platform/MessageBoxes.h"
#include "core/db/EstateSettings.h"
#include "core/platform/ParameterFile.h"
#include "core/webexport/WebExport.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/ReportPrinter.h"
#include "core/ui/WindowParts.h"
#include "core/ui/WindowRun.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "register/ui/PartnerPicker.h"
#include "register/ui/UnitPicker.h"
#include "reports/BalanceNotices.h"
#include "reports/LateInterestSummary.h"
#include "reports/OwnerBalances.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Date part of Now(), used for default periods and as the fallback print date.
QDate Today()
{
    return Now().date();
}

// 1 January of the current year, the start of the default period.
QDate FirstOfYear()
{
    return QDate(Today().year(), 1, 1);
}

} // namespace

TfrmKozosKtgStat::TfrmKozosKtgStat(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmKozosKtgStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Közös költség statisztika"));

    auto pickButton = [this](const char *name) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("..."));
        return b;
    };
    // Every part checkbox starts checked, so by default all notice parts are printed.
    auto check = [this](const char *name, const QString &caption) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(true);
        return c;
    };
    auto bar = [this](const char *name) {
        auto *b = new QProgressBar(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setValue(0);
        return b;
    };

    Label1 = MakeLabel(this, "Albetét:", "Label1");
    txtAlbetet = MakeEdit(this, "txtAlbetet", true);
    txtAlbetet->setText(kAllUnits);
    txtAlbetetButton = pickButton("txtAlbetetButton");
    txtTulaj = MakeEdit(this, "txtTulaj", true);
    txtTulaj->setText(kAllOwners);
    txtTulajButton = pickButton("txtTulajButton");
    // Hidden id shared by both pickers: the unit picker writes a unit id, the owner picker writes
    // a partner id, and chosenUnit() reads it either way.
    txtAlbetetid = MakeEdit(this, "txtAlbetetid");
    txtAlbetetid->hide();
    datTol = MakeDateBox(this, "datTol");
    datIg = MakeDateBox(this, "datIg");
    Label5 = MakeLabel(this, "Megjelenítés:", "Label5");
    suiCheckBox1 = check("suiCheckBox1", QStringLiteral("Közös költség tételek"));
    suiCheckBox2 = check("suiCheckBox2", QStringLiteral("Egyenlegtörténet"));
    suiCheckBox3 = check("suiCheckBox3", QStringLiteral("Szöveges egyenlegközlő"));
    suiCheckBox4 = check("suiCheckBox4", QStringLiteral("Tájékoztató szöveg"));
    lblAktAlbetet = MakeLabel(this, "Albetétek..", "lblAktAlbetet");
    pb1 = bar("pb1");
    lblFazis2 = MakeLabel(this, "2. fázis..", "lblFazis2");
    pb2 = bar("pb2");
    btnLegyujt = MakeButton(this, "btnLegyujt", "Legyűjt");
    btnBezar = MakeButton(this, "btnBezar", "Bezár");
    cbWebExport = new QCheckBox(QStringLiteral("WebExport"), this);
    cbWebExport->setObjectName(QStringLiteral("cbWebExport"));
    // Never shown; the mode and the setup methods set its checked state, which decides between
    // export and preview.
    cbWebExport->hide();
    browse = new TfrmBrowse(m_context, this);

    auto *layout = new QVBoxLayout(this);
    auto *who = new QHBoxLayout;
    who->addWidget(Label1);
    who->addWidget(txtAlbetet, 1);
    who->addWidget(txtAlbetetButton);
    who->addWidget(txtTulaj, 1);
    who->addWidget(txtTulajButton);
    layout->addLayout(who);
    auto *period = new QHBoxLayout;
    period->addWidget(MakeLabel(this, "Időszak:"));
    period->addWidget(datTol);
    period->addWidget(MakeLabel(this, "-tól"));
    period->addWidget(datIg);
    period->addWidget(MakeLabel(this, "-ig"));
    period->addStretch();
    layout->addLayout(period);
    auto *parts = new QGridLayout;
    parts->addWidget(Label5, 0, 0);
    parts->addWidget(suiCheckBox1, 0, 1);
    parts->addWidget(suiCheckBox2, 0, 2);
    parts->addWidget(suiCheckBox3, 1, 1);
    parts->addWidget(suiCheckBox4, 1, 2);
    layout->addLayout(parts);
    layout->addWidget(lblAktAlbetet);
    layout->addWidget(pb1);
    layout->addWidget(lblFazis2);
    layout->addWidget(pb2);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cbWebExport);
    buttons->addStretch();
    buttons->addWidget(btnLegyujt);
    buttons->addWidget(btnBezar);
    layout->addLayout(buttons);
    FitWindow(this, QSize(520, 380));

    connect(txtAlbetetButton, &QToolButton::clicked, this, &TfrmKozosKtgStat::txtAlbetetButtonClick);
    connect(txtTulajButton, &QToolButton::clicked, this, &TfrmKozosKtgStat::txtTulajButtonClick);
    connect(btnLegyujt, &QPushButton::clicked, this, &TfrmKozosKtgStat::runLegyujt);
    connect(btnBezar, &QPushButton::clicked, this, &QWidget::close);
    // Sets the mode from the title given above; the setup methods and FormShow apply it again
    // after the title may have changed.
    applyMode();
    CallOnFirstShow(this, [this] { FormShow(); });
}

// Maps the window title to a mode. Summary and Owners titles are tested first, then the
// late-interest flag forces UnitsExport whatever the remaining title is. The mode then sets field
// visibility and captions.
void TfrmKozosKtgStat::applyMode()
{
    const QString caption = windowTitle();
    if (caption == kCaptionSummary || caption == kCaptionSummaryExport)
        m_mode = Mode::Summary;
    else if (caption == kCaptionOwners)
        m_mode = Mode::Owners;
    else if (caption == kCaptionUnitsExport || m_lateInterest)
        m_mode = Mode::UnitsExport;
    else
        m_mode = Mode::Units;

    const bool owners = m_mode == Mode::Owners;
    txtAlbetet->setVisible(!owners);
    txtAlbetetButton->setVisible(!owners);
    txtTulaj->setVisible(owners);
    txtTulajButton->setVisible(owners);
    Label1->setText(owners ? QStringLiteral("Tulajdonos:") : QStringLiteral("Albetét:"));
    lblAktAlbetet->setText(owners ? QStringLiteral("Tulajdonosok...") : QStringLiteral("Albetétek..."));
    // Switching mode resets the visible name field to its all-entries text.
    if (owners)
        txtTulaj->setText(kAllOwners);
    else
        txtAlbetet->setText(kAllUnits);
    // Only ever checks the export box here; leaving UnitsExport does not clear it.
    if (m_mode == Mode::UnitsExport)
        cbWebExport->setChecked(true);
    const bool summary = m_mode == Mode::Summary;
    // Summary hides the notice-part checkboxes, which only noticeSettings() reads.
    for (QWidget *w : {static_cast<QWidget *>(Label5), static_cast<QWidget *>(suiCheckBox1),
                       static_cast<QWidget *>(suiCheckBox2), static_cast<QWidget *>(suiCheckBox3),
                       static_cast<QWidget *>(suiCheckBox4)})
        w->setVisible(!summary);
}

// On first show, UnitsExport keeps the dates set by its setup method, the other modes reset to the
// current year to date, and Summary also shrinks the height to 310.
void TfrmKozosKtgStat::FormShow()
{
    applyMode();
    txtAlbetetid->clear();
    if (m_mode == Mode::Summary) {
        datTol->setDate(FirstOfYear());
        datIg->setDate(Today());
        resize(width(), 310);
    } else if (m_mode != Mode::UnitsExport) {
        datTol->setDate(FirstOfYear());
        datIg->setDate(Today());
    }
}

// Empty or non-numeric hidden text yields nullopt, meaning no single unit or owner.
std::optional<qint64> TfrmKozosKtgStat::chosenUnit() const
{
    bool ok = false;
    const qint64 id = txtAlbetetid->text().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

void TfrmKozosKtgStat::runLegyujt()
{
    // The run lets the window system work between units: no second run may start meanwhile,
    // and a close stops the run before its next unit and closes the window after it.
    btnLegyujt->setEnabled(false);
    const WindowRun run(this);
    // m_run points at the local run only for the length of this call and is cleared before that
    // object ends.
    m_run = &run;
    RunGuarded([&] {
        try {
            switch (m_mode) {
            case Mode::Summary:
                OsszesitettKozosKtgEgyenleg();
                break;
            case Mode::Owners:
                OwnerNotices();
                break;
            // Units and UnitsExport both use KozosKtgEgyenleg.
            default:
                KozosKtgEgyenleg();
                break;
            }
        } catch (const reports::RunStopped &) {
            // A close stopped the run: there is nothing to show.
        }
    });
    m_run = nullptr;
    btnLegyujt->setEnabled(true);
}

bool TfrmKozosKtgStat::stopping() const
{
    // False when no run is active.
    return m_run && m_run->stopRequested();
}

// Late interest runs first and ignores the export box, then the export box selects web export;
// only otherwise are notices loaded and previewed.
void TfrmKozosKtgStat::KozosKtgEgyenleg()
{
    const QSqlDatabase estate = m_context.estate();
    const reports::BalanceSettings settings = reports::LoadBalanceSettings(estate, m_context.settings());
    const reports::RunProgress progress = this->progress();
    const QDate from = datTol->date();
    const QDate to = datIg->date();

    if (m_lateInterest) {
        // Without a target, the late-interest run does nothing.
        if (m_lateInterestTarget)
            reports::LateInterestSummary(estate, settings, m_lateInterestLevel, from, to, *m_lateInterestTarget,
                                         progress);
        return;
    }
    if (cbWebExport->isChecked()) {
        reports::ExportUnitBalanceDocuments(ExportTargetOf(m_context.dataModule(), BoxConversation()), settings,
                                            from, to, progress);
        return;
    }
    const QList<reports::UnitNotice> notices =
        reports::LoadUnitNotices(estate, settings, from, to, chosenUnit(), progress);
    // A stop during loading skips the preview.
    if (stopping())
        return;
    PreviewReport(reports::BuildNotices(notices, noticeSettings()), this);
}

reports::NoticeSettings TfrmKozosKtgStat::noticeSettings() const
{
    const CurrentEstateValues &estate = m_context.estateValues();
    const EstateSettings &settings = m_context.settings();
    reports::NoticeSettings ns;
    ns.estateName = estate.name;
    ns.estateCity = estate.city;
    ns.housingCooperative = estate.isHousingCooperative;
    ns.agent = settings.estateAgent;
    ns.footnotes = settings.footnote;
    ns.printStandardMessage = settings.printStandardReportMessage;
    ns.webAddress = m_context.params().karvoServerName;
    ns.fontSize = settings.printFontSize;
    const QDateTime &started = m_context.startTime();
    // The print date is the context's start time when it is valid, else today.
    ns.printDate = started.isValid() ? started.date() : Today();
    // Part flags in checkbox order 1 to 4.
    ns.parts = {suiCheckBox1->isChecked(), suiCheckBox2->isChecked(), suiCheckBox3->isChecked(),
                suiCheckBox4->isChecked()};
    return ns;
}

void TfrmKozosKtgStat::OwnerNotices()
{
    const QSqlDatabase estate = m_context.estate();
    // In Owners mode, chosenUnit() returns the partner id written by the owner picker, if any.
    const QList<reports::OwnerNotice> notices =
        reports::LoadOwnerNotices(estate, reports::LoadBalanceSettings(estate, m_context.settings()), datTol->date(),
                                  datIg->date(), chosenUnit(), progress());
    if (stopping())
        return;
    PreviewReport(reports::BuildOwnerNotices(notices, noticeSettings()), this);
}

void TfrmKozosKtgStat::OsszesitettKozosKtgEgyenleg()
{
    const QSqlDatabase estate = m_context.estate();
    const reports::BalanceSettings settings = reports::LoadBalanceSettings(estate, m_context.settings());
    // Export uses today and m_firstYearOffset and ignores the period fields.
    if (cbWebExport->isChecked()) {
        reports::ExportSummaryDocument(ExportTargetOf(m_context.dataModule(), BoxConversation()), settings, Today(),
                                       m_firstYearOffset);
        return;
    }
    const reports::RunProgress progress = this->progress();
    const QDate from = datTol->date();
    const QDate to = datIg->date();
    const QList<reports::SummaryLine> lines = reports::LoadSummary(estate, settings, from, to, chosenUnit(), progress);
    if (stopping())
        return;

    TfrmFrmUtils *utils = browse->Utils;
    utils->SetupBrowse(reports::SummaryColumns());
    reports::AppendSummary(utils->mtTemp, lines);
    const QString header = reports::SummaryHeaderLine(from, to);
    browse->ShowTitledList(reports::kSummaryTitle, {header});
}

reports::RunProgress TfrmKozosKtgStat::progress()
{
    reports::RunProgress progress;
    // Each new phase resets the second bar to 0.
    progress.phase = [this](const QString &phase) {
        lblFazis2->setText(phase);
        pb2->setValue(0);
        // processEvents lets repaints and a close happen mid-run, which is why runLegyujt disables
        // its button and the loaders poll stopping().
        QCoreApplication::processEvents();
    };
    progress.rows = [this](int done, int total) {
        // A zero total still gives maximum 1: total 0 with done 0 shows an empty bar instead of
        // the busy indicator a QProgressBar shows at maximum 0.
        pb2->setMaximum(std::max(total, 1));
        pb2->setValue(done);
    };
    progress.unit = [this](const QString &unit, int done, int total) {
        if (!unit.isEmpty())
            lblAktAlbetet->setText(unit);
        pb1->setMaximum(std::max(total, 1));
        pb1->setValue(done);
        QCoreApplication::processEvents();
    };
    // Lets the loading code poll for a stop between steps.
    progress.stopRequested = [this] { return stopping(); };
    return progress;
}

// The title is set first and applyMode runs after it, so the mode becomes UnitsExport. The target
// pointer is stored as given and used later by KozosKtgEgyenleg, so it must outlive the run.
// FormShow keeps these dates because the mode is UnitsExport.
void TfrmKozosKtgStat::SetUpForLateInterestReport(int level, ListTable *target, const QDate &from, const QDate &to)
{
    setWindowTitle(kCaptionUnitsExport);
    m_lateInterest = true;
    m_lateInterestLevel = level;
    m_lateInterestTarget = target;
    applyMode();
    cbWebExport->setChecked(true);
    txtAlbetetid->clear();
    datTol->setDate(from);
    datIg->setDate(to);
}

void TfrmKozosKtgStat::SetupForWebExport()
{
    setWindowTitle(kCaptionUnitsExport);
    applyMode();
    Label1->setText(QStringLiteral("Albetét:"));
    lblAktAlbetet->setText(QStringLiteral("Albetétek..."));
    cbWebExport->setChecked(true);
    txtAlbetetid->clear();
    // The export period runs from 1 January of the previous year to today; FormShow keeps it
    // because the mode is UnitsExport.
    datTol->setDate(QDate(Today().year() - 1, 1, 1));
    datIg->setDate(Today());
}

void TfrmKozosKtgStat::SetUpForSumWebExport(int firstYearOffset)
{
    // Reuses the unit-export setup, then switches to the summary export caption and reapplies the
    // mode, making it Summary and resetting the dates to the current year.
    SetupForWebExport();
    setWindowTitle(kCaptionSummaryExport);
    applyMode();
    cbWebExport->setChecked(true);
    m_firstYearOffset = firstYearOffset;
    datTol->setDate(FirstOfYear());
    datIg->setDate(Today());
}

void TfrmKozosKtgStat::txtAlbetetButtonClick()
{
    // A cancelled picker leaves both fields unchanged.
    if (const std::optional<PickedUnit> unit = ShowUnitPicker(m_context, this)) {
        txtAlbetet->setText(unit->name);
        txtAlbetetid->setText(QString::number(unit->id));
    }
}

void TfrmKozosKtgStat::txtTulajButtonClick()
{
    if (const std::optional<PickedPartner> partner = ShowPartnerPicker(m_context, this)) {
        txtTulaj->setText(partner->name);
        // The partner id goes into the hidden unit id field, which chosenUnit() reads for the run.
        txtAlbetetid->setText(QString::number(partner->id));
    }
}
