/*
 * Tests money accounts: the field checks of the new-account dialog, the proposed next short
 * identifier, and what is stored when two workstations take the same proposal. It also covers
 * listing, the in-use test, the cash desk warnings and the TfrmPenzeszkozok window driven end to
 * end. Account data is passed as name, account number, short identifier and opening balance, and
 * WhenModal handlers answer the modal dialogs the window opens.
 */
#include "bank/MoneyAccounts.h"
#include "bank/ui/frmPenzeszkozok.h"
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/platform/ProgramValues.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/OpenEstate.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

TEST(MoneyAccounts, DialogChecks)
{
    const struct {
        const char *name;
        const char *number;
        const char *opening;
        const char *field; // "" when accepted
    } cases[] = {
        {"", "", "0", "name"},
        {"Hitelszámla", "", "-500", ""},
        {"Hitelszámla", "", "1", "opening"},
        {"Új HITELSZÁMLA", "", "1", ""}, // only the ASCII letters are lowered, so "Á" stays
        {"Hitelszámla", "", "0,000001", ""},
        {"Folyószámla", "", "1 234,50", ""},
        {"Folyószámla", "11773016-12345678", "0", ""},
        {"Folyószámla", "11773016 12345678", "0", "number"},
        {"Folyószámla", "", "1.2.3", "opening"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.number + " / " + c.opening);
        // The short identifier is fixed at 9, and the result names the refused field. The cases
        // show that a credit account's opening may be zero or negative but not 1, that a blank or
        // a letter spoils the account number, and that the opening is read with blanks and a
        // decimal comma.
        const auto fault = CheckMoneyAccount({QString::fromUtf8(c.name), c.number, "9", QString::fromUtf8(c.opening)});
        EXPECT_EQ(fault ? fault->field : QString(), QString::fromLatin1(c.field));
    }
    EXPECT_EQ(CheckMoneyAccount({"Hitelszámla", "", "", "1"})->message, "A hitelszámla kezdőegyenlege nem lehet pozitív!");
    EXPECT_EQ(CheckMoneyAccount({"X", "a", "", "0"})->message, "Hibás számlaszám formátum!");
}

TEST(MoneyAccounts, ProposalReferencesAndCashDesks)
{
    ScratchEstate estate;
    const QString common = estate.scratch().name("common");
    CreateCommonDatabase(estate.scratch().server(), common, ProgramVersion(), CommonDbVersion, 1);
    // A fresh estate proposes 9 as the next short identifier.
    EXPECT_EQ(NextAccountId(estate.db()), "9");
    const qint64 id = InsertMoneyAccount(estate.db(), {"Tartalék", "", "10", "1 000,5"});
    EXPECT_EQ(NextAccountId(estate.db()), "11"); // numerically greatest, not "9" as text

    // Two workstations were both offered 11: the second one gets the next free identifier,
    // while an identifier the user typed stays as typed.
    const qint64 first = InsertMoneyAccount(estate.db(), {"Első", "", "11", "0"}, "11");
    const qint64 second = InsertMoneyAccount(estate.db(), {"Második", "", "11", "0"}, "11");
    const qint64 typed = InsertMoneyAccount(estate.db(), {"Kézi", "", "11", "0"}, "13");
    const auto shortId = [&](qint64 account) {
        return db::Scalar(estate.db(), "SELECT penzeszkoz_azonosito FROM penzeszkozok WHERE penzeszkoz_id = ?", {account}).toString();
    };
    EXPECT_EQ(QStringList({shortId(first), shortId(second), shortId(typed)}), QStringList({"11", "12", "11"}));
    estate.exec("DELETE FROM penzeszkozok WHERE penzeszkoz_id IN (?, ?, ?)", {first, second, typed});
    const QList<MoneyAccount> accounts = ListMoneyAccounts(estate.db(), common);
    // There are eight seeded accounts plus Tartalék, which is listed last as kind 1 named Bank,
    // with 1 000,5 read as 1000.5.
    ASSERT_EQ(accounts.size(), 9);
    EXPECT_EQ(accounts.last().kind, 1);
    EXPECT_EQ(accounts.last().kindName, "Bank");
    EXPECT_EQ(accounts.last().opening, *Decimal::parse(u"1000.5"));

    // A voucher head on account 2 puts that account in use; the account inserted above has none.
    estate.exec("INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_biztip) VALUES (2, 'K')");
    EXPECT_TRUE(MoneyAccountInUse(estate.db(), 2));
    EXPECT_FALSE(MoneyAccountInUse(estate.db(), id));

    // The seeded accounts hold exactly one cash desk, kind 2. Making a second one, or leaving
    // none, yields a warning.
    EXPECT_EQ(CashDeskWarning(estate.db()), "");
    estate.exec("UPDATE penzeszkozok SET penzeszkoz_penzeszkoztip_id = 2 WHERE penzeszkoz_id = ?", {id});
    EXPECT_EQ(CashDeskWarning(estate.db()), "A pénzeszközök között több házipénzár is szerepel! Ez később hibát okozhat!");
    estate.exec("UPDATE penzeszkozok SET penzeszkoz_penzeszkoztip_id = 1");
    EXPECT_EQ(CashDeskWarning(estate.db()), "Nincs házipénztár megadva! Ez később hibát okozhat!");
}

TEST(MoneyAccounts, BankAccountsByShortIdThoseWithoutOneLast)
{
    ScratchEstate estate;
    estate.exec("DELETE FROM penzeszkozok");
    // The accounts are inserted out of the expected order. The kind 2 account is left out of the
    // bank list, and the one without a short identifier comes last.
    const qint64 none = InsertMoneyAccount(estate.db(), {"Nincs azonosító", "", "", "0"});
    const qint64 second = InsertMoneyAccount(estate.db(), {"Második", "", "2", "0"});
    const qint64 cash = InsertMoneyAccount(estate.db(), {"Pénztár", "", "0", "0"});
    const qint64 first = InsertMoneyAccount(estate.db(), {"Első", "", "1", "0"});
    estate.exec("UPDATE penzeszkozok SET penzeszkoz_penzeszkoztip_id = 2 WHERE penzeszkoz_id = ?", {cash});
    QList<qint64> ids;
    for (const MoneyAccount &account : ListBankAccounts(estate.db()))
        ids << account.id;
    EXPECT_EQ(ids, QList<qint64>({first, second, none}));
}

TEST(frmPenzeszkozok, NewEditDeleteAndClose)
{
    MessageRecorder boxes;
    OpenEstate opened;
    auto &[estate, work, dm] = opened;

    auto *window = new TfrmPenzeszkozok(WindowContext(dm.get()));
    window->show();
    EXPECT_EQ(window->Panel2->text(), " Összesen: 8 tétel");

    // A refused name keeps the dialog open; then two accounts in a row with save-and-next.
    WhenModal<TfrmUjPenzeszkoz>([](TfrmUjPenzeszkoz &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Pénzeszköz létrehozása");
        EXPECT_EQ(dialog.txtAzon->text(), "9");
        dialog.btnOK->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.txtNev->setText("Felújítási alap");
        WhenModal<TfrmUjPenzeszkoz>([](TfrmUjPenzeszkoz &next) {
            EXPECT_EQ(next.txtAzon->text(), "10");
            next.txtNev->setText("Tartalék");
            next.btnOK->click();
        });
        dialog.btnOKNext->click();
    });
    window->btnUjTetelClick();
    EXPECT_EQ(window->Panel2->text(), " Összesen: 10 tétel");
    EXPECT_EQ(boxes.texts(), QStringList({"A név mező nem lehet üres!"}));

    // The seeded cash desk with a voucher cannot go.
    estate.exec("INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_biztip) VALUES (2, 'K')");
    boxes.clear();
    // Row 1 is the seeded cash desk that was just given a voucher head, so its deletion is refused
    // with a message.
    window->suiDBGrid1->selectRow(1);
    window->btnTetelTorolClick();
    EXPECT_EQ(boxes.texts(), QStringList({"A pénzeszköz nem törölhető, mivel már van rá hivatkozás!"}));

    boxes.clear();
    boxes.answer(DlgButton::Yes);
    // With Yes queued, the last of the ten rows is deleted and the count drops to 9.
    window->suiDBGrid1->selectRow(9);
    window->btnTetelTorolClick();
    EXPECT_EQ(window->Panel2->text(), " Összesen: 9 tétel");
    window->close();
}
