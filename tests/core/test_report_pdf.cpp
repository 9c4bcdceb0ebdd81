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
            const double t = kPdfWordToleranceMm;
            EXPECT_TRUE(text.rect.adjusted(-t, -t, t, t).contains(w.box)) << w.text.toStdString();
            drawn += w.text;
        }
        EXPECT_EQ(drawn, QStringLiteral("A") + word);
    }
}

// A wrapped text breaks at its blanks, and inside a word only where that word alone is wider than
// its box; a number with its thousands separators and unit is one word. Qt's own line breaking would
// also break after "/" and "-": pdftotext reads the lines printed in each box.
TEST(ReportPrinter, AWrappedTextBreaksAtBlanksOnly)
{
    const report::Font font;
    auto width = [&](const char *text) { return report::TextWidthMm(QString::fromUtf8(text), font) + 0.5; };
    const struct {
        const char *name, *text;
        double widthMm;
        report::HAlign align;
        QStringList lines;
    } cases[] = {
        {"a house number", "Hosszúhegyi út 123/B.", width("Hosszúhegyi út 123/"), report::HAlign::Left,
         {"Hosszúhegyi út", "123/B."}},
        {"a double name", "Dr. Kiss-Nagy Zsófia", width("Kiss-Nagy"), report::HAlign::Left, {"Dr.", "Kiss-Nagy", "Zsófia"}},
        {"a quantity, right", "Ár: 3 456,78 m3", width("3 456,78 m3"), report::HAlign::Right, {"Ár:", "3 456,78 m3"}},
        {"a quantity in a box a hair wider", "3 456,78 m3", width("3 456,78 m3") - 0.4, report::HAlign::Left,
         {"3 456,78 m3"}},
        {"a share, centred", "Tulajdoni hányad: 125 / 10000", width("Tulajdoni hányad: 125 /"), report::HAlign::Center,
         {"Tulajdoni hányad:", "125 / 10000"}},
        // Too wide alone: at its separators, the unit kept with the last group.
        {"a number wider than its box", "1 234 567 Ft", width("1 234 56"), report::HAlign::Right, {"1 234", "567 Ft"}},
        {"a line break", "Kiss Anna\nHosszúhegyi út 123/B.", width("Hosszúhegyi út 123/"), report::HAlign::Left,
         {"Kiss Anna", "Hosszúhegyi út", "123/B."}},
        // Thousands parted by a narrow no-break space or a figure space: the amount stays whole on
        // its line (pdftotext parts the words there).
        {"an amount grouped by narrow no-break spaces", "Befizetve: 12\u202F345 Ft", width("Befizetve: 12\u202F34"),
         report::HAlign::Left, {"Befizetve:", "12 345 Ft"}},
        {"an amount grouped by figure spaces", "Befizetve: 1\u2007234\u2007567 Ft", width("Befizetve: 1\u2007234\u200756"),
         report::HAlign::Left, {"Befizetve:", "1 234 567 Ft"}},
    };
    report::Document doc;
    report::Page &page = doc.addPage();
    double top = 10;
    for (const auto &c : cases) {
        report::Text text;
        text.text = QString::fromUtf8(c.text);
        text.wordWrap = true;
        text.align = c.align;
        text.rect = QRectF(20, top, c.widthMm, report::WrappedTextHeightMm(text.text, font, c.widthMm));
        page.add(text);
        top += text.rect.height() + 5;
    }
    const QList<PdfWord> words = PdfWords(doc);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto &text = std::get<report::Text>(page.items[qsizetype(i)]);
        EXPECT_EQ(PrintedLines(words, 0, text.rect), cases[i].lines);
        EXPECT_NEAR(text.rect.height(), cases[i].lines.size() * report::LineHeightMm(font), 0.1);
    }
}

// Lays texts out as the renderer draws a wrapped text, on a PDF printer of its own: broken into the
// lines LinesAsDrawn gives, which the layout keeps.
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
        const QString lines = report::LinesAsDrawn(text, font, widthMm);
        return m_painter.boundingRect(QRectF(0, 0, widthMm * perMm, 0), lines, option).height() / perMm;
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
    const QString address = QStringLiteral("Kiss Anna, Hosszúhegyi út 123/B. fszt. 2.");
    const QString addressToSlash = QStringLiteral("Kiss Anna, Hosszúhegyi út 123/");
    const QString quantity = QStringLiteral("Légtér: 3 456,78 m3");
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
        {"a house number where Qt breaks after the slash", address, plain, report::TextWidthMm(addressToSlash, plain) + 0.1},
        {"a quantity a hair wider than its box", quantity, plain, report::TextWidthMm(quantity, plain) - 0.02},
        {"a quantity wider than its box, DejaVu", quantity, dejaVu, report::TextWidthMm(QStringLiteral("3 456"), dejaVu) + 0.1},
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

// Columns scaled to the page narrower than their words: the list of units with their addresses as
// "Albetétek" prints it with every column box ticked ("1112" in "Irsz", "Budapest", "Alapterület";
// a quantity with its unit, "3 456,78 m3", counts as one word), and a list of many number columns
// under long titles. The narrow columns take room from the wide ones, whose cells then wrap; where
// the words do not fit the list's font goes down, but not below its least size. Every word stands
// whole on one line inside its column; only a word its column cannot be given room for even at the
// least size breaks, inside its column, and a number too wide at its thousands separators, not cut
// off at its column's edge. Where every cell stands on one line the columns keep their proportions
// and size; they always fill the band.
TEST(ReportPrinter, ListWordsPrintWholeInNarrowScaledColumns)
{
    struct Column {
        const char *caption;
        int width; // as the window gives it
        const char *value, *sum;
        const char *kind = "C";
    };
    const QString endless = QStringLiteral("Tetőtérbeépítésihozzájárulásbefizetésekösszesítése").repeated(3);
    const QByteArray endlessUtf8 = endless.toUtf8();
    const QList<Column> units = {
        {"Megnevezés", 15, "Tetőtér 23", "Összesen"},
        {"Irsz", 6, "1112", ""},
        {"Város", 12, "Budapest", ""},
        {"Cím", 27, "Hosszúhegyi út 22.", ""},
        {"Tulajdonos", 30, "Dr. Nagy-Szabó Péter", ""},
        {"Meghatalmazott", 21, "", ""},
        {"Fizetési mód", 27, "Csoportos beszedés", ""},
        {"Albetétek száma", 24, "1 db", "30 db"},
        {"Tulajdoni hányad", 24, "125 / 10000", "3750 / 10000"},
        {"Alapterület", 16, "60,75 m2", "1 822,5 m2"},
        {"Fűtött légtér", 19, "182,25 m3", "5 467,5 m3"},
        {"Nem vízórás alapterület", 34, "60,75 m2", "1 822,5 m2"},
        {"Közös költség", 19, "12 500 Ft", "375 000 Ft"},
        {"Felújítási alap", 22, "3 000 Ft", "90 000 Ft"},
        {"Összes közös költség", 30, "15 500 Ft", "465 000 Ft"},
    };
    QList<Column> figures;
    for (const char *caption : {"Alapterület", "Légköbméter", "Hozzájárulás", "Vízfogyasztás", "Felújítási", "Szemétszállítás",
                                "Kéményseprés", "Lépcsőházvilágítás", "Takarítás", "Kertgondozás", "Biztosítás"})
        figures.append({caption, 6, "123456", "987654", "N"});
    // A narrow column beside an address that nearly fills its column, an address of mail that fills
    // its column with one word, and a column of short notes: the room comes from what the cells leave
    // free, so the addresses stay on one line.
    const QList<Column> freeBeside = {
        {"Irányítószám", 3, "1112", ""},
        {"Cím", 40, "HOSSZÚHEGYI SZŐLŐSKERTEK dűlő 128/B 3/a", ""},
        {"Email", 40, "kovacsne.szabo.erzsebet@tulipan.hu", ""},
        {"Megjegyzés", 30, "-", ""},
    };
    // A quantity a little wider than its column as scaled, and a house number that Qt's own line breaking
    // parts after its "/": each takes room like any word and prints whole.
    QList<Column> quantities = units;
    quantities[3].value = "Hosszúhegyi út 123/B.";
    quantities[10].value = "3 456,78 m3";
    quantities[10].sum = "103 703,4 m3";
    QList<Column> withEndless = units;
    withEndless.append({endlessUtf8.constData(), 3, "Pad", ""});
    // More figures than the turned page holds at the least size.
    QList<Column> tooMany;
    QList<QByteArray> months;
    for (int i = 1; i <= 24; ++i)
        months << QStringLiteral("Hó %1").arg(i).toUtf8();
    for (const QByteArray &month : months)
        tooMany.append({month.constData(), 14, "-1234567890.12", "-9876543210.98", "N"});
    const struct {
        const char *name;
        QList<Column> columns;
        report::Orientation orientation;
        bool proportional, smaller, least;
        bool cellsOnOneLine; // the room taken was free
        int narrowColumn;    // a column narrower than its value even at the least size as scaled, or -1
        bool figuresBreak;   // the numbers cannot all be given room
    } cases[] = {
        {"wide columns", units.mid(0, 4), report::Orientation::Portrait, true, false, false, true, -1, false},
        {"units with their addresses", units, report::Orientation::Landscape, false, false, false, false, 1, false},
        {"units with a quantity and a house number", quantities, report::Orientation::Landscape, false, false, false, false,
         1, false},
        {"room free beside", freeBeside, report::Orientation::Portrait, false, false, false, true, 0, false},
        {"many figures under long titles", figures, report::Orientation::Portrait, false, true, false, false, -1, false},
        {"a title word longer than the room", withEndless, report::Orientation::Landscape, false, true, true, false, 1,
         false},
        // Every column lacks room and none has any over: the first ones get room for their numbers,
        // the others break them.
        {"more figures than the room", tooMany, report::Orientation::Landscape, false, true, true, false, -1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<TsGridColProp> props;
        for (int i = 0; i < c.columns.size(); ++i)
            props << Col(QStringLiteral("f%1").arg(i), c.columns[i].kind, c.columns[i].width,
                         QString::fromUtf8(c.columns[i].caption));
        ListTable table;
        table.SetupBrowse(props);
        auto shownText = [&](int row, int column) {
            const TsGridColProp &col = table.column(column);
            const std::optional<Decimal> value = col.isNumber() ? table.number(row, column) : std::nullopt;
            return !col.isNumber() ? table.text(row, column)
                   : value         ? FormatListNumber(*value, col.Width, col.Decimals)
                                   : QString();
        };
        constexpr int kRows = 30; // the last one a bold sum row
        QStringList texts, mayBreak{endless};
        int cells = 0;
        for (int r = 0; r < kRows; ++r) {
            const int row = table.Append();
            for (int i = 0; i < c.columns.size(); ++i) {
                const QString value = QString::fromUtf8(r + 1 < kRows ? c.columns[i].value : c.columns[i].sum);
                table.SetValue(row, i, value.isEmpty() ? QVariant() : QVariant(value));
                const QString shown = shownText(row, i);
                if (!shown.isEmpty()) {
                    (c.figuresBreak && table.column(i).isNumber() ? mayBreak : texts) << shown;
                    ++cells;
                }
            }
        }
        table.SetProp(kRows - 1, "fsBold,TopLine");
        for (const Column &col : c.columns)
            if (QString::fromUtf8(col.caption) != endless)
                texts << QString::fromUtf8(col.caption);
        ListPrintHeading heading;
        heading.title = "Albetétek";
        heading.estateLines = {"Tulipán utcai Társasház", "1112 Budapest", "Tulipán u. 7."};
        heading.dateText = "2026.01.15.";
        heading.programVersion = ProgramVersion();
        const report::Document doc = BuildListReport(table, heading);
        EXPECT_EQ(doc.orientation, c.orientation);

        // The layout: in proportion where every cell fits on one line; the columns side by side,
        // filling the band.
        const ListPrintLayout scaled = LayOutListColumns(table);
        const ListPrintLayout fitted = FitListColumnsToWords(table, scaled);
        bool proportional = true;
        for (int i = 0; i < fitted.columns.size(); ++i)
            proportional = proportional && std::abs(fitted.labelWidth[i] - scaled.labelWidth[i]) <= 2;
        EXPECT_EQ(proportional, c.proportional);
        for (int i = 0; i < fitted.columns.size(); ++i) {
            EXPECT_EQ(fitted.labelLeft[i], (i ? fitted.labelLeft[i - 1] + fitted.labelWidth[i - 1] : 0) + 2 + 2 * (i > 0));
            EXPECT_EQ(fitted.ruleX[i], i ? fitted.labelLeft[i] - 4 : 0);
        }
        EXPECT_EQ(fitted.closingRuleX, int(fitted.bandWidth));
        EXPECT_TRUE(fitted.fits);
        if (c.narrowColumn >= 0) {
            const report::LineWidthMeasure least(report::Font{QStringLiteral("Arial"), kListMinFontPt});
            EXPECT_LT(report::PixelsToMm(scaled.labelWidth[c.narrowColumn]),
                      least.widthMm(QString::fromUtf8(c.columns[c.narrowColumn].value)));
        }
        // The size: the full one, a smaller one, or the least.
        const double points = fitted.fontPoints;
        if (c.least)
            EXPECT_EQ(points, kListMinFontPt);
        else if (c.smaller)
            EXPECT_TRUE(points > kListMinFontPt && points < kListFontPt) << points;
        else
            EXPECT_EQ(points, kListFontPt);
        qsizetype listTexts = 0;
        for (const report::Page &page : doc.pages)
            for (const report::Item &item : page.items)
                if (const auto *text = std::get_if<report::Text>(&item);
                    text && (texts.contains(text->text) || mayBreak.contains(text->text))) {
                    ++listTexts;
                    EXPECT_EQ(text->font.pointSize, points) << text->text.toStdString();
                    // A cell's box is its row's height less a pixel above and below.
                    if (c.cellsOnOneLine && text->valign == report::VAlign::Center)
                        EXPECT_NEAR(text->rect.height(), report::PixelsToMm(kListRowHeight - 2), 1e-9) << text->text.toStdString();
                }
        EXPECT_EQ(listTexts, doc.pages.size() * c.columns.size() + cells);

        // Every word whole on one line inside its column; a word or number that cannot be given room
        // breaks inside its column, piece under piece.
        EXPECT_EQ(WordsOutsideTheirBoxes(doc, texts), QStringList());
        EXPECT_EQ(OverlappingWords(doc), QStringList());
        const QList<PdfWord> words = PdfWords(doc);
        // Checked without the word rule the renderer uses: an amount or quantity prints on one line,
        // a house number whole.
        static const QRegularExpression quantity(QStringLiteral("^-?\\d{1,3}( \\d{3})*(,\\d+)?( (m2|m3|Ft|db)| / \\d+)?$"));
        for (int p = 0; p < doc.pages.size(); ++p)
            for (const report::Item &item : doc.pages[p].items) {
                const auto *text = std::get_if<report::Text>(&item);
                if (!text || !texts.contains(text->text))
                    continue;
                const QStringList lines = PrintedLines(words, p, text->rect);
                if (quantity.match(text->text).hasMatch()) {
                    EXPECT_EQ(lines, QStringList{text->text}) << "page " << p + 1;
                }
                if (text->text.endsWith(QStringLiteral(" 123/B."))) {
                    const QString last = lines.isEmpty() ? QString() : lines.last();
                    EXPECT_TRUE(last == QStringLiteral("123/B.") || last.endsWith(QStringLiteral(" 123/B.")))
                        << "page " << p + 1 << ": " << lines.join(QStringLiteral(" / ")).toStdString();
                }
            }
        int wholeFigures = 0, brokenFigures = 0;
        for (int p = 0; p < doc.pages.size(); ++p)
            for (const report::Item &item : doc.pages[p].items) {
                const auto *text = std::get_if<report::Text>(&item);
                if (!text || !mayBreak.contains(text->text))
                    continue;
                QString drawn;
                int pieces = 0;
                const double t = kPdfWordToleranceMm;
                for (const PdfWord &w : words)
                    if (w.page == p && text->rect.adjusted(-t, -t, t, t).contains(w.box)) {
                        drawn += w.text;
                        ++pieces;
                    }
                EXPECT_EQ(drawn, QString(text->text).remove(QLatin1Char(' '))) << "page " << p + 1;
                if (text->text == endless) {
                    EXPECT_GT(pieces, 1);
                } else {
                    // A number whole, or parted at its thousands separators, a group of three digits whole.
                    const QStringList lines = PrintedLines(words, p, text->rect);
                    ++(lines.size() > 1 ? brokenFigures : wholeFigures);
                    EXPECT_EQ(lines.join(QLatin1Char(' ')), text->text) << "page " << p + 1;
                }
            }
        if (c.figuresBreak) {
            EXPECT_GT(wholeFigures, 0);
            EXPECT_GT(brokenFigures, 0);
        }
    }
}
