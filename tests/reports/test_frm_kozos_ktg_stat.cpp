/*
 * Checks the common expense statistics window in its modes (unit notices, the summary list, owner
 * notices and the late interest export), along with the notice PDF built directly by the reports
 * code. Tests that open the window from the menu register a WhenModal handler first, because the
 * trigger returns only after the window closes; all window checks run inside that handler.
 * `AddUnits` replaces the estate's units, owners, monthly amounts and payments with a two-unit
 * setup. `PdfText` turns a report into normalized text so that printed lines can be matched. Print
 * previews are rejected as they open, either by one-shot WhenModal handlers or by
 * `PreviewCounter`.
 */
#include "core/ui/FormRegistry.h"
#include "core/ui/MainMenu.h"
#include "core/ui/ReportPrinter.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "core/ui/frmMain.h"
#include "reports/BalanceNotices.h"
#include "reports/LateInterestSummary.h"
#include "register/ui/frmAlbetetek.h"
#include "reports/Statistics.h"
#include "reports/ui/ReportForms.h"
#include "reports/ui/frmKozosKtgStat.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XlsxReadBack.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QAction *MenuItem(TfrmMain &main, const char *name)
{
    // May give null; every caller asserts on it.
    return main.suiMainMenu1->findChild<QAction *>(QString::fromLatin1(name));
}

// Two units with 10 000 a month from 2026; A/1 paid January, A/2 nothing.
void AddUnits(const ScratchEstate &estate)
{
    // Emptying the six tables first keeps whatever the scratch estate held from adding units,
    // owners or payments to the counts below.
    for (const char *table : {"albetetek", "tulajkktg", "tulajkktg_tetel", "partner", "partner_albetet", "pforgtet"})
        estate.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev, albetet_varos, albetet_cim, albetet_hrsz) VALUES "
                "(1, 'A/1', 'Szeged', 'Tisza u. 5. 1', '77/1'), (2, 'A/2', 'Szeged', 'Tisza u. 5. 2', NULL)");
    estate.exec("INSERT INTO tulajkktg (id, tulajkktg_albetet_id, dattol, datig) VALUES "
                "(1, 1, '2026-01-01', NULL), (2, 2, '2026-01-01', NULL)");
    // Each unit owes item 1 at 10000 a month from its start date, with no end date.
    estate.exec("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES (1, 1, 10000), "
                "(2, 1, 10000)");
    estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id) VALUES (11, 'Nagy Éva', 1), "
                "(12, 'Kiss Ödön', 1)");
    estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, "
                "partner_albetet_tulajhanyad, partner_albetet_kktgfizhanyad) VALUES (11, 1, 100, 100), "
                "(12, 2, 100, 100)");
    // Only A/1 has a payment, matching one month's charge. That is why A/1 ends at 0 and A/2 at
    // -10000 in the notices.
    estate.exec("INSERT INTO pforgtet (pforgtet_albetet_id, pforgtet_partner_id, pforgtet_datum, pforgtet_osszeg, "
                "pforgtet_szorzo, pforgtet_jogcim_id) VALUES (1, 11, '2026-01-12', 10000, 1, 4)");
}

QString PdfText(const report::Document &doc)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("notices.pdf"));
    // An empty result on a failed save makes every later contains() check fail.
    if (!SaveReportPdf(doc, pdf))
        return {};
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished();
    // Runs of spaces and tabs collapse to one space, so the -layout column widths do not affect
    // the matches.
    return QString::fromUtf8(process.readAllStandardOutput())
        .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "))
        .replace(QChar(0xFB01), QStringLiteral("fi")); // the "fi" ligature of the font
}

} // namespace

TEST(frmKozosKtgStat, NoticesOpenFromTheMenuAndPreviewEveryUnit)
{
    OpenCondominium c; // the clock stands in January 2026
    AddUnits(c.estate);
    RegisterReportForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    QAction *item = MenuItem(main, "MNU501");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());

    bool seen = false;
    int pages = 0;
    WhenModal<TfrmKozosKtgStat>([&](TfrmKozosKtgStat &window) {
        seen = true;
        EXPECT_EQ(window.windowTitle(), TfrmKozosKtgStat::kCaptionUnits);
        EXPECT_EQ(window.mode(), TfrmKozosKtgStat::Mode::Units);
        EXPECT_EQ(window.txtAlbetet->text(), "Összes albetét");
        EXPECT_EQ(window.Label1->text(), "Albetét:");
        EXPECT_TRUE(window.txtAlbetetid->text().isEmpty());
        // The default range runs from the first day of the clock's year to the clock's today.
        EXPECT_EQ(window.datTol->date(), QDate(c.estate.clock().now().date().year(), 1, 1));
        EXPECT_EQ(window.datIg->date(), c.estate.clock().now().date());
        for (QCheckBox *box : {window.suiCheckBox1, window.suiCheckBox2, window.suiCheckBox3, window.suiCheckBox4})
            EXPECT_TRUE(box->isChecked() && box->isVisible()) << box->objectName().toStdString();
        EXPECT_FALSE(window.cbWebExport->isVisible());
        // Registered before the click, because the run opens the preview modally and waits for it.
        WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog &preview) {
            if (auto *widget = preview.findChild<QPrintPreviewWidget *>())
                pages = widget->pageCount();
            preview.reject();
        });
        window.btnLegyujt->click();
        // One page per unit, and the progress bar ends at the unit count.
        EXPECT_EQ(pages, 2);
        EXPECT_EQ(window.pb1->value(), 2);
        EXPECT_EQ(window.lblFazis2->text(), reports::kPhaseMerge);

        // One unit from the picker.
        WhenModal<TfrmAlbetetek>([](TfrmAlbetetek &picker) {
            // Row 1 of the picker is the second unit, A/2.
            picker.selectRow(1);
            picker.btnKeresOK->click();
        });
        window.txtAlbetetButton->click();
        EXPECT_EQ(window.txtAlbetet->text(), "A/2");
        EXPECT_EQ(window.txtAlbetetid->text(), "2");
        WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog &preview) {
            if (auto *widget = preview.findChild<QPrintPreviewWidget *>())
                pages = widget->pageCount();
            preview.reject();
        });
        window.btnLegyujt->click();
        // With one unit chosen the preview has a single page.
        EXPECT_EQ(pages, 1);
        window.btnBezar->click();
    });
    item->trigger();
    EXPECT_TRUE(seen);
}

TEST(frmKozosKtgStat, SummaryOpensFromTheMenuAndListsTheUnits)
{
    OpenCondominium c;
    AddUnits(c.estate);
    RegisterReportForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    QAction *item = MenuItem(main, "MNU502");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // A/2 pays 1234.55 and ends at -8765.45: shown, printed and exported as -8 765, one
    // rounding of the exact balance (never -8765.5 first, then -8 766).
    c.estate.exec("INSERT INTO pforgtet (pforgtet_albetet_id, pforgtet_partner_id, pforgtet_datum, pforgtet_osszeg, "
                  "pforgtet_szorzo, pforgtet_jogcim_id) VALUES (2, 12, '2026-01-13', 1234.55, 1, 4)");
    QTemporaryDir dir;

    QStringList rows;
    QString onScreen, printed, exported, onScreenZero, exportedZero;
    bool listShown = false;
    WhenModal<TfrmKozosKtgStat>([&](TfrmKozosKtgStat &window) {
        EXPECT_EQ(window.windowTitle(), TfrmKozosKtgStat::kCaptionSummary);
        EXPECT_EQ(window.mode(), TfrmKozosKtgStat::Mode::Summary);
        EXPECT_FALSE(window.Label5->isVisible());
        EXPECT_FALSE(window.suiCheckBox1->isVisible());
        EXPECT_EQ(window.height(), 310);
        window.btnLegyujt->click();
        listShown = window.browse->isVisible();
        // Column 0 is the unit, column 1 the owner and column 5 the balance, read as an exact
        // number; a missing number reads as zero.
        const ListTable &list = window.browse->Utils->mtTemp;
        for (int r = 0; r < list.rowCount(); ++r)
            rows << list.text(r, 0) + QLatin1Char('|') + list.text(r, 1) + QLatin1Char('|')
                        + list.number(r, 5).value_or(Decimal()).toString();
        EXPECT_EQ(window.browse->Utils->qrldbCim, "Összesített közös költség statisztika");
        // Row 1, column 5 is A/2's balance as displayed.
        onScreen = window.browse->dbgBrowse->model()->index(1, 5).data().toString();
        printed = PdfText(window.browse->Utils->BuildPrint());
        window.browse->Utils->exportFolder = dir.path();
        window.browse->Utils->openDocument = [](const QString &) { return true; };
        // The exported workbook is read back cell by cell; openDocument is stubbed so no viewer
        // starts.
        const XlsxReadBack book(window.browse->Utils->ExportToExcel(QStringLiteral("Export")));
        exported = book.text("F6");
        onScreenZero = window.browse->dbgBrowse->model()->index(0, 2).data().toString(); // A/1's opening
        exportedZero = book.text("C5");
        window.btnBezar->click();
    });
    item->trigger();
    EXPECT_TRUE(listShown);
    // For A/2, 1234.55 paid against 10000 charged gives -8765.45. It is the only debt and nobody
    // overpaid, so the total rows carry it or 0.
    EXPECT_EQ(rows, QStringList({"A/1|Nagy Éva|0", "A/2|Kiss Ödön|-8765.45", "Összes hátralék||-8765.45",
                                 "Összes túlfizetés||0", "Összesen||-8765.45"}));
    EXPECT_EQ(onScreen, "-8 765");
    // Zeros show as 0 on the screen, in print and in the spreadsheet alike.
    EXPECT_TRUE(printed.contains("A/2 Kiss Ödön 0 10 000 1 235 -8 765\n")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Összesen 0 20 000 11 235 -8 765\n")) << printed.toStdString();
    EXPECT_EQ(exported, "-8765");
    EXPECT_EQ(onScreenZero, "0");
    EXPECT_EQ(exportedZero, "0");
}

// Rejects every print preview that opens and counts them.
class PreviewCounter {
public:
    PreviewCounter()
    {
        m_timer.setInterval(10);
        // Polls every 10 ms because the run waits inside the modal preview. Each preview found is
        // counted and rejected so the run can continue.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
                ++count;
                preview->reject();
            }
        });
        m_timer.start();
    }
    int count = 0;

private:
    QTimer m_timer;
};

TEST(frmKozosKtgStat, ClosedDuringARunTheRunStopsAndTheProgramGoesOn)
{
    OpenCondominium c;
    AddUnits(c.estate);
    RegisterReportForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    // The address placed in the partner params lets the check below see it reach the window's
    // notice settings.
    dmPartner->params.karvoServerName = QStringLiteral("https://haz.example.net/omnar");
    const struct {
        const char *name;
        const char *menuItem;
        bool byButton; // "Bezár", else the title bar's close
    } cases[] = {
        {"notices, Bezár", "MNU501", true},
        {"notices, title bar", "MNU501", false},
        {"summary, Bezár", "MNU502", true},
        {"summary, title bar", "MNU502", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PreviewCounter previews;
        bool stopped = false;
        WhenModal<TfrmKozosKtgStat>([&](TfrmKozosKtgStat &window) {
            EXPECT_EQ(window.noticeSettings().webAddress, "https://haz.example.net/omnar");
            // The close arrives while the run lets the window system work.
            QTimer::singleShot(0, &window, [&window, &c] {
                if (c.byButton)
                    window.btnBezar->click();
                else
                    window.close();
                EXPECT_TRUE(window.isVisible()); // held back until the run is over
            });
            // The QPointer shows whether the window was deleted while btnLegyujt's click was still
            // running.
            const QPointer<TfrmKozosKtgStat> alive(&window);
            window.btnLegyujt->click();
            ASSERT_TRUE(alive);
            stopped = !window.isVisible();
            // The run stops before its first unit, so the progress stays at 0 and no preview
            // opens.
            EXPECT_EQ(window.pb1->value(), 0); // no unit was started after the close
            EXPECT_FALSE(window.browse->isVisible());
        });
        main.suiMainMenu1->findChild<QAction *>(QString::fromLatin1(c.menuItem))->trigger();
        // Closing schedules deletion. Delivering the deferred deletes here is what lets
        // findChildren show that no window is left.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(previews.count, 0);
        EXPECT_TRUE(main.findChildren<TfrmKozosKtgStat *>().isEmpty());

        // The program goes on: the window opens again and runs to its end.
        bool listed = false;
        WhenModal<TfrmKozosKtgStat>([&](TfrmKozosKtgStat &window) {
            window.btnLegyujt->click();
            EXPECT_EQ(window.pb1->value(), 2);
            listed = window.browse->isVisible();
            window.btnBezar->click();
        });
        main.suiMainMenu1->findChild<QAction *>(QString::fromLatin1(c.menuItem))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // On a full run the notices mode shows exactly one preview, while the summary mode shows
        // none and opens its list instead.
        EXPECT_EQ(previews.count, QLatin1String(c.menuItem) == QLatin1String("MNU501") ? 1 : 0);
        EXPECT_EQ(listed, QLatin1String(c.menuItem) == QLatin1String("MNU502"));
        EXPECT_TRUE(main.findChildren<TfrmKozosKtgStat *>().isEmpty());
    }
}

TEST(frmKozosKtgStat, PerOwnerModePreviewsEveryOwner)
{
    OpenCondominium c;
    AddUnits(c.estate);
    RegisterReportForms();
    // Created through the form registry by class name, with no parent and without the menu.
    auto *window = qobject_cast<TfrmKozosKtgStat *>(FormRegistry::Create(QStringLiteral("TfrmKozosKtgStat"), nullptr));
    ASSERT_NE(window, nullptr);
    // The owners caption is set before show, and the window then reports Owners mode, so the mode
    // follows the caption.
    window->setWindowTitle(TfrmKozosKtgStat::kCaptionOwners);
    window->show();
    EXPECT_EQ(window->mode(), TfrmKozosKtgStat::Mode::Owners);
    EXPECT_EQ(window->Label1->text(), "Tulajdonos:");
    EXPECT_EQ(window->lblAktAlbetet->text(), "Tulajdonosok...");
    EXPECT_TRUE(window->txtTulaj->isVisible());
    EXPECT_FALSE(window->txtAlbetet->isVisible());
    EXPECT_EQ(window->txtTulaj->text(), "Összes tulajdonos");
    int pages = 0;
    WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog &preview) {
        if (auto *widget = preview.findChild<QPrintPreviewWidget *>())
            pages = widget->pageCount();
        preview.reject();
    });
    window->btnLegyujt->click();
    // One preview page for each of the two owners.
    EXPECT_EQ(pages, 2);
    window->close();
}

TEST(frmKozosKtgStat, LateInterestReportWithoutShowingTheWindow)
{
    OpenCondominium c;
    AddUnits(c.estate);
    ListTable list;
    list.SetupBrowse(reports::TitleStatisticsColumns(false));
    // Created with new and never shown; close() ends it.
    auto *window = new TfrmKozosKtgStat(WindowContext(c.dm.get()));
    // Points the window at an outside list and a date range; the window takes the export caption
    // and checks web export.
    window->SetUpForLateInterestReport(2, &list, QDate(2026, 1, 1), QDate(2026, 1, 31));
    EXPECT_EQ(window->windowTitle(), TfrmKozosKtgStat::kCaptionUnitsExport);
    EXPECT_TRUE(window->cbWebExport->isChecked());
    // Runs the balance work at once, with the window hidden, and writes the rows into `list`.
    window->KozosKtgEgyenleg();
    EXPECT_FALSE(window->isVisible());
    window->close();
    ASSERT_EQ(list.rowCount(), 3); // interest is off: the heads and the total
    EXPECT_EQ(list.text(2, 0), reports::kLateInterestTotal);
}

TEST(BalanceNoticePrint, EveryNoticeOnItsOwnPage)
{
    OpenCondominium c;
    AddUnits(c.estate);
    reports::BalanceSettings settings;
    // Charge day 10 dates each month's charge on the 10th, as A/2's history line expects.
    settings.rules.commonExpenseDay = 10;
    const QList<reports::UnitNotice> notices = reports::LoadUnitNotices(
        c.estate.db(), settings, QDate(2026, 1, 1), QDate(2026, 1, 31), std::nullopt);
    reports::NoticeSettings ns;
    ns.estateName = QStringLiteral("Tisza Társasház");
    ns.estateCity = QStringLiteral("Szeged");
    ns.printDate = QDate(2026, 2, 1);
    const QString text = PdfText(reports::BuildNotices(notices, ns));
    // pdftotext separates pages with form feeds, and the empty piece after the last one is
    // dropped.
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_EQ(pages.size(), 2) << text.toStdString();
    const struct {
        const char *unit, *sentence, *history;
    } expected[] = {
        {"A/1 Szeged Tisza u. 5. 1", "2026.01.31.-i állapot szerint 0 Ft.", "10 000 0 Nagy Éva"},
        {"A/2 Szeged Tisza u. 5. 2", "2026.01.31.-i állapot szerint 10 000 Ft tartozást mutat.",
         "2026.01.10. Közös költség terhelés -10 000 -10 000"},
    };
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const QString &page = pages[p];
        for (const char *part : {"Közös költség egyenleg értesítő", "Tisza Társasház", expected[p].unit,
                                 "Dátum Jogcím Terhelés Jóváírás Egyenleg Befizető", "Időszaki nyitó",
                                 expected[p].sentence, "Szeged, 2026.02.01."})
            EXPECT_TRUE(page.contains(QString::fromUtf8(part))) << part << "\n" << page.toStdString();
    }
    // Only A/1 has a lot number; A/2's NULL leaves that line out of its page.
    EXPECT_TRUE(pages[0].contains("Hrsz.: 77/1"));
    EXPECT_FALSE(pages[1].contains("Hrsz.:"));
}
