#include "core/platform/ProgramValues.h"
#include "core/report/ListReport.h"
#include "core/report/TextMeasure.h"
#include "core/ui/ReportPrinter.h"
#include "tests/support/PdfText.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextOption>

namespace {

QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TsGridColProp Col(const QString &name, const QString &kind, int width, const QString &caption)
{
    TsGridColProp col;
    col.FieldName = name;
    col.Kind = kind;
    col.Caption = caption;
    col.Width = width;
    return col;
}

} // namespace

TEST(ReportPrinter, PrintedListHoldsTitleRowsAndFooter)
{
    ListTable table;
    table.SetupBrowse({Col("szoveg", "C", 32, "Szöveg"), Col("bevetel", "N", 14, "Bevétel"),
                       Col("kiadas", "N", 14, "Kiadás")});
    for (int i = 1; i <= 120; ++i) {
        const int row = table.Append();
        table.SetValue(row, "szoveg", QStringLiteral("Tétel %1").arg(i));
        table.SetValue(row, "bevetel", QStringLiteral("%1.4").arg(i * 1000 + 1234000));
        table.SetValue(row, "kiadas", QVariant());
    }
    ListPrintHeading heading;
    heading.title = "Napló";
    heading.headerLines = {"Időszak: 2026.01.01-2026.01.31"};
    heading.estateLines = {"Társasház A", "1111 Budapest", "Fő utca 1."};
    heading.dateText = "2026.01.15.";
    heading.programVersion = ProgramVersion();
    const report::Document doc = BuildListReport(table, heading);
    ASSERT_GE(doc.pages.size(), 3);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("lista.pdf");
    ASSERT_TRUE(SaveReportPdf(doc, pdf));
    const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), doc.pages.size());
    for (const char *expected : {"Napló", "Időszak: 2026.01.01-2026.01.31", "Társasház A", "1111 Budapest", "2026.01.15.",
                                 "Szöveg", "Bevétel", "Kiadás", "Tétel 1 ", "1 235 000"})
        EXPECT_TRUE(pages.first().contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(pages.last().contains("Tétel 120"));
    EXPECT_TRUE(pages.last().contains("1 354 000"));
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages.at(p).contains(QStringLiteral("Lap: %1").arg(p + 1))) << p;
        EXPECT_TRUE(pages.at(p).contains("v:" + ProgramVersion())) << p;
    }
    const QString info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))) << info.toStdString();
}

// Long unit and owner names, a long address, a long column title, a long condominium's line and a
// long filter line wrap in their columns and bands, which grow: pdftotext finds every word of every text inside its box,
// on an upright page in capitals and bold, and on a turned one.
TEST(ReportPrinter, PrintedListShowsLongTextsWhole)
{
    const QString unit = QStringLiteral("Harmadik üzlethelyiség a földszinten, az udvar felőli oldalon");
    const QString owners = QStringLiteral("Dr. Kovácsné Szabó Erzsébet Margit, Kovács Bálint Ferenc és Kiss-Nagy Zsófia Anna");
    const QString address = QStringLiteral("1112 Budapest, Hosszúhegyi Szőlőskertek dűlő, Öreghegyi kilátó melletti út 128.");
    const struct {
        const char *name;
        int nameWidth, addressWidth; // in characters: a text is kept to its column's
        bool capitals;
        const char *prop;
        report::Orientation orientation;
    } cases[] = {
        {"upright, capitals in bold", 30, 40, true, "fsBold,BottLine", report::Orientation::Portrait},
        {"turned", 64, 80, false, "", report::Orientation::Landscape},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto shown = [&](const QString &text) { return c.capitals ? text.toUpper() : text; };
        ListTable table;
        table.SetupBrowse({Col("albetet", "C", c.nameWidth, "Albetét megnevezése és helye az épületben"),
                           Col("tulaj", "C", c.nameWidth, "Tulajdonosok"), Col("cim", "C", c.addressWidth, "Cím"),
                           Col("egyenleg", "N", 14, "Záró egyenleg a kamat, a díj, a bírság és a késés után is, ha volt ilyen")});
        for (int i = 0; i < 40; ++i) {
            const int row = table.Append();
            table.SetValue(row, "albetet", i % 3 ? QStringLiteral("A/%1").arg(i) : shown(unit));
            table.SetValue(row, "tulaj", i % 2 ? QStringLiteral("Kiss Anna") : shown(owners));
            table.SetValue(row, "cim", shown(address));
            table.SetValue(row, "egyenleg", QStringLiteral("-1234567"));
            table.SetProp(row, c.prop);
        }
        ListPrintHeading heading;
        heading.title = "Tulajdonosok";
        heading.headerLines = {"Szűrés: albetét neve, tulajdonos neve, cím, egyenleg, tulajdoni hányad, befizetések "
                               "és terhelések a teljes időszakra, minden jogcímen, a törölt albetétek nélkül"};
        heading.estateLines = {"Budai Tulipán utcai Lakásfenntartó és Üzemeltető Társasház Közössége", "1112 Budapest",
                               "Tulipán utca 7."};
        heading.dateText = "2026.01.15.";
        heading.programVersion = ProgramVersion();
        const report::Document doc = BuildListReport(table, heading);
        EXPECT_EQ(doc.orientation, c.orientation);
        ASSERT_GE(doc.pages.size(), 2);
        EXPECT_EQ(WordsOutsideTheirBoxes(doc), QStringList());
        EXPECT_EQ(OverlappingWords(doc), QStringList());
    }
}

// A word wider than its box on its own breaks inside it, and the box is as tall as its lines:
// every piece of it is drawn inside the box, in order.
TEST(ReportPrinter, AWordWiderThanItsBoxBreaksInsideIt)
{
    const QString word = QStringLiteral("Gépkocsibeálló-helyiségcsoport-raktárhelyiség");
    const struct {
        const char *name;
        double widthMm;
        report::HAlign align;
    } cases[] = {{"narrow, left", 25, report::HAlign::Left}, {"narrower, right", 12, report::HAlign::Right}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        report::Text text;
        text.text = QStringLiteral("A ") + word;
        text.wordWrap = true;
        text.align = c.align;
        text.rect = QRectF(20, 20, c.widthMm, report::WrappedTextHeightMm(text.text, text.font, c.widthMm));
        EXPECT_GT(text.rect.height(), 3 * report::LineHeightMm(text.font));
        report::Document doc;
        doc.addPage().add(text);
        QString drawn;
        for (const PdfWord &w : PdfWords(doc)) {
            EXPECT_TRUE(text.rect.adjusted(-0.05, -0.05, 0.05, 0.05).contains(w.box)) << w.text.toStdString();
            drawn += w.text;
        }
        EXPECT_EQ(drawn, QStringLiteral("A") + word);
    }
}

// Lays texts out as the renderer draws a wrapped text, on a PDF printer of its own.
class RendererLayout {
public:
    RendererLayout()
    {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(m_dir.filePath("meres.pdf"));
        m_painter.begin(&m_printer);
    }
    double heightMm(const QString &text, const report::Font &font, double widthMm)
    {
        m_painter.setFont(fontOf(font));
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const double perMm = m_printer.logicalDpiX() / 25.4;
        return m_painter.boundingRect(QRectF(0, 0, widthMm * perMm, 0), text, option).height() / perMm;
    }
    // Of the characters, the one whose glyph reaches farthest beyond its advance.
    QChar farthestReaching(const QString &characters, const report::Font &font)
    {
        const QFontMetricsF metrics(fontOf(font), &m_printer);
        return *std::min_element(characters.begin(), characters.end(), [&](QChar a, QChar b) {
            return metrics.rightBearing(a) < metrics.rightBearing(b);
        });
    }

private:
    QFont fontOf(const report::Font &font)
    {
        QFont qfont(font.family);
        qfont.setPointSizeF(font.pointSize);
        qfont.setBold(font.bold);
        qfont.setItalic(font.italic);
        return QFont(qfont, &m_printer);
    }

    QTemporaryDir m_dir;
    QPrinter m_printer{QPrinter::HighResolution};
    QPainter m_painter;
};

// A text is measured without laying it out where each of its lines stands on one line of its
// box; its height is the one the renderer's layout gives it all the same: at the box's edge and
// across it, with line breaks, and with what only the layout can place. Besides the reports' font,
// the installation's own DejaVu Sans: its lines are not whole dots high, it kerns, and the fonts
// that stand in for it in other scripts are taller.
TEST(ReportPrinter, AMeasuredHeightIsTheHeightDrawn)
{
    const report::Font plain{QStringLiteral("Arial"), 10, false, false};
    const report::Font bold{QStringLiteral("Arial"), 9, true, false};
    const report::Font dejaVu{QStringLiteral("DejaVu Sans"), 10, false, false};
    RendererLayout renderer;
    const QString name = QStringLiteral("Kovács Bálint Ferenc");
    const double nameMm = report::TextWidthMm(name, plain);
    // The layout counts how far a line's last glyph reaches beyond its advance.
    auto reaching = [&](const report::Font &font) {
        return QStringLiteral("Tóth Rudolf ") + renderer.farthestReaching(QStringLiteral("f/_j)"), font);
    };
    const QString reachingPlain = reaching(plain), reachingDejaVu = reaching(dejaVu);
    const QString sentence = QStringLiteral("Közös költség egyenlege 2025.12.31-i állapot szerint 12 345 Ft tartozást "
                                            "mutat.\nKöszönjük, hogy határidőn belül rendezte közös költség előírását!");
    const struct {
        const char *name;
        QString text;
        const report::Font &font;
        double widthMm;
    } cases[] = {
        {"plainly on one line", name, plain, 2 * nameMm},
        {"as wide as its box", name, plain, nameMm},
        {"a hair narrower than its box", name, plain, nameMm + 0.01},
        {"a hair wider than its box", name, plain, nameMm - 0.01},
        {"one character too wide", name + QStringLiteral("é"), plain, nameMm},
        {"the last glyph's reach as wide as its box", reachingPlain, plain, report::TextWidthMm(reachingPlain, plain)},
        {"the last glyph's reach a hair wider than its box", reachingPlain, plain,
         report::TextWidthMm(reachingPlain, plain) - 0.02},
        {"the last glyph's reach a hair wider than its box, DejaVu", reachingDejaVu, dejaVu,
         report::TextWidthMm(reachingDejaVu, dejaVu) - 0.02},
        {"a blank too wide", name + QStringLiteral("   "), plain, nameMm + 0.01},
        {"a line break", name + QStringLiteral("\n") + name, plain, 2 * nameMm},
        {"a line break, the second line wraps", QStringLiteral("Kiss Anna\n") + name + QLatin1Char(' ') + name, plain,
         1.5 * nameMm},
        {"a line break first", QStringLiteral("\n") + name, plain, 2 * nameMm},
        {"a line break last", name + QStringLiteral("\n"), plain, 2 * nameMm},
        {"an empty line between", QStringLiteral("Kiss\n\nAnna"), plain, 2 * nameMm},
        {"six lines", QStringLiteral("1\n2\n3\n4\n5\n6"), bold, 20},
        {"six lines, DejaVu", QStringLiteral("1\n2\n3\n4\n5\n6"), dejaVu, 20},
        {"only a line break", QStringLiteral("\n"), plain, 20},
        {"empty", QString(), plain, 20},
        {"a word wider than its box", QStringLiteral("Gépkocsibeálló-helyiségcsoport-raktárhelyiség"), plain, 25},
        {"a tab", QStringLiteral("Kiss\tAnna"), plain, 20},
        {"characters of other scripts", QStringLiteral("Kiss \u0905 \u4E2D Anna"), plain, 2 * nameMm},
        {"characters of other scripts, DejaVu", QStringLiteral("Kiss \u0905 \u4E2D Anna"), dejaVu, 2 * nameMm},
        {"the sentence of a notice", sentence, bold, 190},
        {"the sentence in a narrow box", sentence, bold, 60},
    };
    // Measures that have measured many texts, and have learnt the advances of the font's characters
    // and of their pairs on the way.
    report::FontMeasure plainMeasure(plain), boldMeasure(bold), dejaVuMeasure(dejaVu);
    auto measureOf = [&](const report::Font &font) -> const report::FontMeasure & {
        return &font == &bold ? boldMeasure : &font == &dejaVu ? dejaVuMeasure : plainMeasure;
    };
    for (int i = 0; i < 100; ++i)
        for (const report::Font *font : {&plain, &bold, &dejaVu})
            measureOf(*font).heightMm(name, 100);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text draws nothing and keeps one line's room.
        const double drawn =
            c.text.isEmpty() ? report::LineHeightMm(c.font) : renderer.heightMm(c.text, c.font, c.widthMm);
        EXPECT_DOUBLE_EQ(report::WrappedTextHeightMm(c.text, c.font, c.widthMm), drawn);
        // So do the measures that have learnt.
        EXPECT_DOUBLE_EQ(measureOf(c.font).heightMm(c.text, c.widthMm), drawn);
    }
    // Texts a little wider than their boxes wrap there, however well a measure knows the font.
    const QString texts[] = {QStringLiteral("A épület 1. emelet 1. ajtó 1112 Budapest Tulipán utca 7."),
                             QStringLiteral("Dr. Kovácsné Szabó Erzsébet Margit"),
                             QStringLiteral("Hrsz.: 12345/67/A/128 (közös tulajdonú helyrajzi szám)"),
                             QStringLiteral("Összes havonta fizetendő közös költség: 1 234 567 Ft"),
                             QStringLiteral("AVATÁR Tyúkól Wagner-Völgyi Teréz")};
    for (const report::Font *font : {&plain, &dejaVu}) {
        for (const QString &text : texts) {
            for (const double narrowerMm : {0.05, 1.0, 3.0, 6.0}) {
                SCOPED_TRACE(font->family.toStdString() + ": " + text.toStdString() + " " + std::to_string(narrowerMm));
                const double widthMm = report::TextWidthMm(text, *font) - narrowerMm;
                EXPECT_DOUBLE_EQ(measureOf(*font).heightMm(text, widthMm), renderer.heightMm(text, *font, widthMm));
            }
        }
    }
}

TEST(ReportPrinter, LandscapeDocumentGivesLandscapePages)
{
    report::Document doc;
    doc.orientation = report::Orientation::Landscape;
    report::Text text;
    text.rect = QRectF(250, 190, 40, 8); // only inside a turned page
    text.text = "jobb alsó sarok";
    doc.addPage().add(text);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("fekvo.pdf");
    ASSERT_TRUE(SaveReportPdf(doc, pdf));
    const QString info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts"))) << info.toStdString();
    EXPECT_TRUE(RunTool("pdftotext", {pdf, "-"}).contains("jobb alsó sarok"));
}

// A printed report holds personal data: its PDF file is its owner's only, also where it
// replaces a file that others could read.
TEST(ReportPrinter, APdfFileIsItsOwnersOnly)
{
    ListTable table;
    table.SetupBrowse({Col("szoveg", "C", 32, "Név")});
    table.SetValue(table.Append(), "szoveg", "Kovács Anna");
    ListPrintHeading heading;
    heading.title = "Tulajdonosok";
    const report::Document doc = BuildListReport(table, heading);

    QTemporaryDir dir;
    const QString fresh = dir.filePath("uj.pdf");
    const QString older = dir.filePath("regi.pdf");
    ASSERT_TRUE(WriteFile(older, "old"));
    QFile::setPermissions(older, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    for (const QString &file : {fresh, older}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(SaveReportPdf(doc, file));
        EXPECT_EQ(FileMode(file), 0600);
        EXPECT_TRUE(ReadFile(file).startsWith("%PDF"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"regi.pdf", "uj.pdf"})); // nothing left aside
}
