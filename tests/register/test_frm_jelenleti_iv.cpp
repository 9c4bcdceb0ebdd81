/*
 * Opens the attendance-sheet window on a condominium with one unit, a ratio value for it and its
 * owner. It then checks the texts of the built sheet, the print preview, and how a typed message
 * survives minimising and a later window. The window is freed through deferred deletion, so the
 * test flushes posted DeferredDelete events before checking its guarded pointer.
 */
#include "register/ui/frmJelenletiIv.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPrintPreviewDialog>

TEST(frmJelenletiIv, PreviewsTheSheetAndKeepsTheMessage)
{
    OpenCondominium c;
    c.dm->currentEstate.name = "Tisza utca 5.";
    c.dm->estateSettings.estateAgent = "Kelemen Kata";
    c.estate.seedUnits({{1, "A1"}});
    // Gives unit 1 the value 250 under ratio 2, which the sheet prints beside the share heading.
    c.estate.exec("INSERT INTO albetet_leoszt_arany (albetet_leoszt_arany_albetet_id, albetet_leoszt_arany_leoszt_arany_id, "
                  "albetet_leoszt_arany_szam) VALUES (1, 2, 250)");
    c.estate.seedPartners({{10, "Kiss Anna"}});
    // The partner owns the whole unit, so the owner's name appears on the sheet.
    c.estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_tulajhanyad) "
                  "VALUES (10, 1, 100)");

    QPointer<TfrmJelenletiIv> window = new TfrmJelenletiIv(ProgramContext());
    window->show();
    // The date field starts on the clock's today.
    EXPECT_EQ(window->datTol->date(), QDate(2026, 1, 15));
    EXPECT_EQ(window->txtKozl->toPlainText(), "");
    window->txtKozl->setPlainText("Rendes közgyűlés");
    // Minimised and restored, the window keeps what was typed.
    window->datTol->setDate(QDate(2026, 2, 20));
    window->setWindowState(Qt::WindowMinimized);
    window->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(window->datTol->date(), QDate(2026, 2, 20));
    EXPECT_EQ(window->txtKozl->toPlainText(), "Rendes közgyűlés");
    // Set back to today so the place-and-date line of the sheet matches the expected text.
    window->datTol->setDate(QDate(2026, 1, 15));
    const QStringList texts = window->sheet().pages.at(0).texts();
    // Streaming the expected text into the check names the missing one when it fails.
    for (const char *expected : {"Tisza utca 5.", "2026.01.15.", "Rendes közgyűlés", "Tul. hányad (/ 10000)", "A1", "250",
                                 "Kiss Anna", "Szeged, 2026.01.15.", "Kelemen Kata", "Közös Képviselő"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    bool previewed = false;
    WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog &preview) {
        previewed = true;
        preview.reject();
    });
    window->btnLegyujt->click();
    EXPECT_TRUE(previewed);
    window->btnBezar->click();
    // Closing schedules the deletion; flushing the posted events frees the window and nulls the
    // guarded pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    // The next window of this run offers the message again.
    window = new TfrmJelenletiIv(ProgramContext());
    window->show();
    EXPECT_EQ(window->txtKozl->toPlainText(), "Rendes közgyűlés");
    window->close();
    // Flushed so the closed window is freed before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
