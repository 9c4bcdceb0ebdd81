/*
 * Checks two readers of the scratch condominium books after rows are changed with SQL: the
 * check-fee table built from the jogcim titles, with the fee and name due for a title at a given
 * moment, and the VAT code filter that keeps the codes valid on a given day. Each test starts from
 * the ScratchEstate's rows plus its own updates.
 */
#include "core/books/CheckFees.h"
#include "core/db/DataModule.h"
#include "core/books/VatCodes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

TEST(CheckFees, TableAndFeeOnADay)
{
    ScratchEstate estate;
    // Title 11 gets a fee date and both fees, and title 12 gets both fees without a date. Title 13
    // gets a second fee but is marked deleted. The new title 300 sits at level 2 with a fee and a
    // fee name of its own.
    estate.exec("UPDATE jogcim SET jogcim_csekkdij_datum='2025-07-01 00:00:00', jogcim_csekkdij_1=100, "
                "jogcim_csekkdij_2=150 WHERE jogcim_id=11");
    estate.exec("UPDATE jogcim SET jogcim_csekkdij_1=80, jogcim_csekkdij_2=90 WHERE jogcim_id=12");
    estate.exec("UPDATE jogcim SET jogcim_csekkdij_2=70, jogcim_torolve=NOW() WHERE jogcim_id=13");
    estate.exec("INSERT INTO jogcim (jogcim_id, jogcim_szint, jogcim_eszintid, jogcim_nev, jogcim_csekkdij_2, "
                "jogcim_csekkdij_nev) VALUES (300, 2, 3, 'Sok', 60, 'Díj')");
    const QDateTime now(QDate(2026, 1, 15), QTime(10, 0));

    const CheckFeeTable fees = LoadCheckFees(estate.db(), now);
    EXPECT_EQ(fees[11].feeDate, QDateTime(QDate(2025, 7, 1), QTime(0, 0)));
    EXPECT_EQ(fees[11].firstFee, 100);
    EXPECT_EQ(fees[11].secondFee, 150);
    EXPECT_EQ(fees[11].name, "Banki befiz. díja");
    EXPECT_FALSE(fees[12].feeDate.isValid());
    EXPECT_EQ(fees[13].feeDate, now); // deleted titles keep the defaults
    EXPECT_EQ(fees[13].secondFee, 0);
    EXPECT_EQ(fees[13].name, "");

    // Before the fee date the first fee applies, and from that very minute the second: 23:59 on 30
    // June gives 100, and midnight on 1 July gives 150. The new title 300 and the id -1 both give
    // fee 0 and an empty name.
    const struct {
        qint64 title;
        QDateTime when;
        int fee;
        const char *name;
    } cases[] = {
        {11, QDateTime(QDate(2025, 6, 30), QTime(23, 59)), 100, "Banki befiz. díja"},
        {11, QDateTime(QDate(2025, 7, 1), QTime(0, 0)), 150, "Banki befiz. díja"},
        {12, QDateTime(QDate(1990, 1, 1), QTime(0, 0)), 90, "Postai befiz. díja"}, // no fee date: always the second
        {300, now, 0, ""},
        {-1, now, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const CheckFeeDue due = CheckFeeOf(fees, c.title, c.when);
        EXPECT_EQ(due.fee, c.fee);
        EXPECT_EQ(due.name, QString::fromUtf8(c.name));
    }
}

TEST(VatCodes, FilterKeepsBothEndsOfValidity)
{
    ScratchEstate estate;
    TestWorkDir work(estate.scratch());
    auto dm = work.dataModuleOn(estate.name());
    // With its end of validity cleared, code 27 stays in the list on every day from its start, up
    // to the row for the year 2300.
    estate.exec("UPDATE afakodok SET afa_ervig=NULL WHERE afa_kod='27'");
    dm->OpenTables("tblAfakodok");
    auto codes = [&] {
        QSqlQueryModel &model = *dm->datasets().dataset("tblAfakodok").model;
        QStringList found;
        for (int row = 0; row < model.rowCount(); ++row)
            found << model.record(row).value("afa_kod").toString();
        // The codes are sorted as text, so "12" comes before "5".
        found.sort();
        return found;
    };

    const struct {
        QDate day;
        QStringList codes;
    } cases[] = {
        {QDate(1999, 12, 31), {}},
        {QDate(2000, 1, 1), {"0", "12", "15", "25", "27", "5", "AM"}},
        {QDate(2003, 12, 31), {"0", "12", "25", "27", "5", "AM"}},
        {QDate(2004, 1, 1), {"0", "27", "5", "AM"}},
        {QDate(2006, 1, 1), {"0", "20", "27", "5", "AM"}},
        {QDate(2300, 1, 1), {"27"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        // Each call filters the same open dataset again for the day, and codes() reads the model
        // afresh after it.
        FilterVatCodes(dm->datasets(), c.day);
        EXPECT_EQ(codes(), c.codes);
    }
    // The filter stays when the table is closed and opened again.
    dm->CloseTables("tblAfakodok");
    // After the reopen, the last filter, the one for 2300, still applies, so only 27 is read.
    dm->OpenTables("tblAfakodok");
    EXPECT_EQ(codes(), QStringList({"27"}));
}
