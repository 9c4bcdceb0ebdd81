/*
 * Lets the user pick the condominium to work on from the shared "tblHazak" dataset. Each
 * non-spontaneous show reloads the list through fillList, showing each name with its database name
 * as item data. A non-spontaneous hide closes the table, and so does the destructor, but only
 * while this window holds it (m_tableOpen). OK passes the selected database name to ChooseEstate
 * and accepts; a failure is reported, recorded in m_failed and ends in reject. "Házak" runs the
 * openManagement hook and refills the list. Afterwards the caller asks programMustEnd whether the
 * program has to quit.
 */
#include "core/ui/frmHazValt.h"

#include "core/ui/WindowParts.h"
#include "core/db/DataModule.h"
#include "core/estate/EstateChoice.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/ProgramEnd.h"
#include "core/ui/WindowParts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

TfrmHazValt::TfrmHazValt(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmHazValt"));
    setWindowTitle(QStringLiteral("Társasház váltása"));
    setFixedWidth(465);
    auto *label = new QLabel(QStringLiteral("Kérem válassza ki a kezelendő házat:"), this);
    suiDBLookupComboBox1 = new QComboBox(this);
    suiDBLookupComboBox1->setObjectName(QStringLiteral("suiDBLookupComboBox1"));
    btnKivalaszt = MakeButton(this, "btnKivalaszt", "OK");
    btnKivalaszt->setDefault(true);
    btnKeresCancel = MakeButton(this, "btnKeresCancel", "Mégse");
    btnHazak = MakeButton(this, "btnHazak", "Házak");

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnHazak);
    buttons->addStretch();
    buttons->addWidget(btnKivalaszt);
    buttons->addWidget(btnKeresCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(suiDBLookupComboBox1);
    layout->addLayout(buttons);

    connect(btnKivalaszt, &QPushButton::clicked, this, &TfrmHazValt::btnKivalasztClick);
    connect(btnKeresCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHazak, &QPushButton::clicked, this, &TfrmHazValt::btnHazakClick);
    FitWindow(this, sizeHint());
}

TfrmHazValt::~TfrmHazValt()
{
    // The table is closed only when this window opened it and a data module still exists to close
    // it in.
    if (m_tableOpen && m_context.hasDataModule())
        m_context.datasets().CloseTables(QStringLiteral("tblHazak"));
}

void TfrmHazValt::fillList(const QString &select)
{
    suiDBLookupComboBox1->clear();
    try {
        // Read again, also where "Házak" connected the common database anew (an import) and
        // that closed the list under this window.
        SharedDatasets &datasets = m_context.datasets();
        // m_tableOpen is handed to refreshHeld, and hideEvent and the destructor check it before
        // closing the table.
        datasets.refreshHeld(QStringLiteral("tblHazak"), m_tableOpen);
        const QSqlQueryModel *model = datasets.dataset(QStringLiteral("tblHazak")).model.get();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QSqlRecord record = model->record(row);
            suiDBLookupComboBox1->addItem(record.value(QStringLiteral("haz_nev")).toString(),
                                          record.value(QStringLiteral("haz_section_nev")));
        }
    } catch (const std::exception &e) {
        // A failed read is only reported. The list was cleared first, so it keeps only the rows
        // added before the error, and the selection and enabled state below are set from those
        // rows.
        ShowError(QString::fromUtf8(e.what()));
    }
    const int count = suiDBLookupComboBox1->count();
    // Example: with items carrying "a" and "b", select "b" gives index 1. A name not in the list
    // gives -1, which falls back to the first row, and an empty list gives -1.
    const int chosen = select.isEmpty() ? -1 : suiDBLookupComboBox1->findData(select);
    suiDBLookupComboBox1->setCurrentIndex(chosen >= 0 ? chosen : (count > 0 ? 0 : -1));
    // With no condominiums, the list and OK are disabled, so btnKivalasztClick cannot be reached
    // from the button with an empty selection.
    suiDBLookupComboBox1->setEnabled(count > 0);
    btnKivalaszt->setEnabled(count > 0);
    m_wasEmpty = count == 0;
}

void TfrmHazValt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring the window from minimised keeps what it shows; only opening it reloads.
    if (!event->spontaneous())
        fillList(QString());
}

void TfrmHazValt::hideEvent(QHideEvent *event)
{
    // A spontaneous hide, such as minimising, keeps the table open, matching showEvent, which does
    // not reload on a spontaneous show.
    if (!event->spontaneous() && m_tableOpen) {
        m_context.datasets().CloseTables(QStringLiteral("tblHazak"));
        m_tableOpen = false;
    }
    QDialog::hideEvent(event);
}

void TfrmHazValt::btnKivalasztClick()
{
    const QString section = suiDBLookupComboBox1->currentData().toString();
    try {
        ChooseEstate(m_context.dataModule(), section);
    } catch (const ProgramEnd &end) {
        // Why (a newer or unreadable database) is all the user is told: no second box.
        ShowNotices(end.notices);
        m_failed = true;
        reject();
        return;
    } catch (const std::exception &e) {
        const TdmPartner &dm = m_context.dataModule();
        // The error text is built from the estate connection's settings, the current estate's
        // database and the exception message.
        ShowError(EstateChoiceErrorText(dm.settingsOf(TdmPartner::dbEstate), dm.currentEstate.db,
                                        QString::fromUtf8(e.what())));
        // m_failed makes programMustEnd return true once the dialog has returned Rejected.
        m_failed = true;
        reject();
        return;
    }
    accept();
}

void TfrmHazValt::btnHazakClick()
{
    // With no hook set, "Házak" does nothing.
    if (!openManagement)
        return;
    // The condominium chosen there, else the one chosen here when it is still listed.
    const QString previous = suiDBLookupComboBox1->currentData().toString();
    const QString chosen = openManagement(this, m_context);
    // Example: if management returns "" and the current row was "b", the list is refilled with "b"
    // selected when it is still present, otherwise with the first row.
    fillList(chosen.isEmpty() ? previous : chosen);
}

bool TfrmHazValt::programMustEnd() const
{
    // This is also true after a plain cancel when no condominium database is open yet, so
    // cancelling at start-up ends the program.
    return m_failed || !m_context.hasDataModule() || m_context.estateValues().db.isEmpty();
}
