/*
 * Asks for a meeting date and a header message and previews the attendance sheet built from the
 * open condominium's data. The window is freed on close, so the message is kept in a
 * function-local static for the program's run: each non-spontaneous show restores it and each
 * close stores it. sheet reads the data and builds the document; btnLegyujtClick previews it
 * inside a guard.
 */
#include "register/ui/frmJelenletiIv.h"

#include "core/platform/Clock.h"
#include "core/db/EstateSettings.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/ReportPrinter.h"
#include "core/ui/WindowParts.h"
#include "register/AttendanceSheet.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmJelenletiIv::TfrmJelenletiIv(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmJelenletiIv"));
    setWindowTitle(attendance::kCaption);
    setAttribute(Qt::WA_DeleteOnClose);

    datTol = MakeDateBox(this, "datTol");
    txtKozl = new QPlainTextEdit(this);
    txtKozl->setObjectName(QStringLiteral("txtKozl"));
    btnLegyujt = MakeButton(this, "btnLegyujt", "Legyűjt");
    btnBezar = MakeButton(this, "btnBezar", "Bezár");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Dátum:"), datTol);
    form->addRow(QStringLiteral("Fejlécközlemény:"), txtKozl);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnLegyujt);
    buttons->addWidget(btnBezar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    FitWindow(this, QSize(420, 240));

    connect(btnLegyujt, &QPushButton::clicked, this, &TfrmJelenletiIv::btnLegyujtClick);
    connect(btnBezar, &QPushButton::clicked, this, &QWidget::close);
}

QString &TfrmJelenletiIv::RememberedMessage()
{
    // Created on first call and shared by every window of this kind.
    static QString message;
    return message;
}

void TfrmJelenletiIv::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring the window from minimised keeps what was typed; only opening it resets.
    if (event->spontaneous())
        return;
    // The date resets to today on each opening; only the message is remembered.
    datTol->setDate(Now().date());
    txtKozl->setPlainText(RememberedMessage());
}

void TfrmJelenletiIv::closeEvent(QCloseEvent *event)
{
    // The window is deleted after closing, so the static is the only place the text survives.
    RememberedMessage() = txtKozl->toPlainText();
    QWidget::closeEvent(event);
}

report::Document TfrmJelenletiIv::sheet() const
{
    const QSqlDatabase estate = m_context.estate();
    const bool cooperative = m_context.estateValues().isHousingCooperative;
    attendance::Heading heading;
    heading.estateName = m_context.estateValues().name;
    heading.city = m_context.estateValues().city;
    heading.estateAgent = m_context.settings().estateAgent;
    heading.day = datTol->date();
    heading.message = txtKozl->toPlainText();
    heading.housingCooperative = cooperative;
    // The ownership ratio unit is read only when the estate is not a housing cooperative.
    if (!cooperative)
        heading.ratioUnit = attendance::OwnershipRatioUnit(estate);
    return attendance::BuildSheet(attendance::CollectLines(estate, heading.day, cooperative), heading);
}

void TfrmJelenletiIv::btnLegyujtClick()
{
    // Errors thrown while reading or building the sheet are caught here, and no preview appears
    // then.
    RunGuarded([&] {
        PreviewReport(sheet(), this);
    });
}
