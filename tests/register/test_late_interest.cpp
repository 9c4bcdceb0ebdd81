/*
 * Tests late-interest rate periods, the due-date checks made when the settings window closes, and
 * the window itself on a scratch estate. Periods flattens ListRatePeriods into from..to@rate text,
 * and Param reads a stored setting back by name. The window test opens the estate through the data
 * module and adds a period through the new-period panel. It then edits a rate cell and tries to
 * close the window, first with a due day that is refused and then with one that is accepted. It
 * checks the message box texts and the stored parameters.
 */
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/platform/ProgramValues.h"
#include "register/LateInterest.h"
#include "register/ui/frmKamat.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/OpenEstate.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

QString Periods(const QList<RatePeriod> &periods)
{
    QStringList texts;
    for (const RatePeriod &p : periods)
        texts << p.from.toString(Qt::ISODate) + ".." + (p.to.isValid() ? p.to.toString(Qt::ISODate) : QString()) + "@"
                + p.rate.toString(2);
    return texts.join(' ');
}

QString Param(const ScratchEstate &estate, const char *name)
{
    return db::Scalar(estate.db(), "SELECT bucket_value FROM estate_param WHERE bucket_name = ?", {QString::fromLatin1(name)}).toString();
}

} // namespace

TEST(LateInterest, NewPeriodsCloseThePreviousOne)
{
    ScratchEstate estate;
    // A new estate holds one open period from 2000-01-01 at rate 0.
    EXPECT_EQ(Periods(ListRatePeriods(estate.db())), "2000-01-01..@0.00");
    // A start equal to the last period's start is refused with a message; an accepted period
    // returns no value.
    EXPECT_EQ(AddRatePeriod(estate.db(), QDate(2000, 1, 1), "5"),
              std::optional<QString>("Az érvényesség kezdete kisebb mint a legutolsó periódus kezdete!"));
    // A decimal comma and a trailing percent sign are accepted: 12,5 % is stored as 12.50.
    EXPECT_FALSE(AddRatePeriod(estate.db(), QDate(2000, 1, 2), "12,5 %"));
    EXPECT_FALSE(AddRatePeriod(estate.db(), QDate(2024, 7, 1), "13.25"));
    // Each new period ends the previous one on the day before its start: 2000-01-02 ends the seed
    // period on 2000-01-01, and 2024-07-01 ends the 12.50 period on 2024-06-30.
    EXPECT_EQ(Periods(ListRatePeriods(estate.db())),
              "2000-01-01..2000-01-01@0.00 2000-01-02..2024-06-30@12.50 2024-07-01..@13.25");
}

TEST(LateInterest, ClosingChecks)
{
    // Only the dates matter to the check, so the rate is left default.
    auto period = [](QDate from, QDate to) { return RatePeriod{1, from, to, Decimal()}; };
    const QList<RatePeriod> unbroken = {period(QDate(2000, 1, 1), QDate(2019, 12, 31)), period(QDate(2020, 1, 1), QDate())};
    const QList<RatePeriod> gap = {period(QDate(2000, 1, 1), QDate(2019, 12, 30)), period(QDate(2020, 1, 1), QDate())};
    const QList<RatePeriod> openFirst = {period(QDate(2000, 1, 1), QDate()), period(QDate(2020, 1, 1), QDate())};
    const QString broken = "Hibás dátumsor! A dátumsornak növekvőnek és folyamatosnak kell lennie!";
    const QString day = "A közös költség terhelés napja max 28-a lehet, vagy a hónap utolsó napját kell beállítani.";
    EXPECT_FALSE(CheckDueDateSettings(28, unbroken));
    // Day 29 is refused even though the periods are unbroken.
    EXPECT_EQ(CheckDueDateSettings(29, unbroken), day);
    // A one-day gap after 2019-12-30, or a first period with no end, breaks the rising, unbroken
    // sequence.
    EXPECT_EQ(CheckDueDateSettings(10, gap), broken);
    EXPECT_EQ(CheckDueDateSettings(10, openFirst), broken);
    EXPECT_FALSE(CheckDueDateSettings(10, {period(QDate(2000, 1, 1), QDate(1999, 1, 1))})); // one row is not checked
}

TEST(frmKamat, ClosingChecksAndStoresTheSettings)
{
    MessageRecorder boxes;
    OpenEstate opened;
    auto &[estate, work, dm] = opened;
    // Both connections are opened before the window is built.
    dm->ConnectToCommonDatabaseOrExit();
    dm->StartCurrentEstateDatabase();

    auto *window = new TfrmKamat(ProgramContext());
    window->show();
    // A fresh estate shows due day 20 and the single seed rate period.
    EXPECT_EQ(window->editCEDay->value(), 20);
    EXPECT_EQ(window->rates->rowCount(), 1);
    EXPECT_FALSE(window->pnlUj->isVisible());

    // New opens the panel; OK adds the period and hides the panel again.
    window->btnUjClick();
    window->DateEdit1->setDate(QDate(2023, 1, 1));
    window->CurrencyEdit1->setText("8,5 %");
    window->btnOKClick();
    EXPECT_EQ(window->rates->rowCount(), 2);
    EXPECT_FALSE(window->pnlUj->isVisible());
    // A rate typed with a decimal comma shows as it was typed.
    window->rates->item(1, 2)->setText("13,35");
    // processEvents runs queued handlers, so the check reads the cell after any reaction to the
    // edit.
    QApplication::processEvents();
    EXPECT_EQ(window->rates->item(1, 2)->text(), "13,35");
    // The seed rate in row 0 shows without a decimal point.
    EXPECT_EQ(window->rates->item(0, 2)->text().contains('.'), false) << window->rates->item(0, 2)->text().toStdString();

    // Day 29 blocks closing even with the last-day box ticked.
    window->editCEDay->setValue(29);
    window->cbxLastDay->setChecked(true);
    // close returns false when the check refuses, leaving the window open, and exactly one message
    // is recorded.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(boxes.texts(), QStringList({"A közös költség terhelés napja max 28-a lehet, vagy a hónap utolsó napját kell beállítani."}));

    // With day 15 the window closes, the three settings are stored as text with 1 for ticked
    // boxes, and the data module's settings in memory follow.
    window->editCEDay->setValue(15);
    window->cbxLateInterest->setChecked(true);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(Param(estate, "common_expense_day"), "15");
    EXPECT_EQ(Param(estate, "common_expense_on_last_day"), "1");
    EXPECT_EQ(Param(estate, "calculate_late_interest"), "1");
    EXPECT_TRUE(dm->estateSettings.calculateLateInterest);
}
