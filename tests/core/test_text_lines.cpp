#include "core/report/TextLines.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QString Words(const QString &text)
{
    QStringList words;
    for (const report::TextSpan &span : report::TextWords(text))
        words << text.mid(span.from, span.to - span.from);
    return words.join(QLatin1Char('|'));
}

// Lines of a column `width` characters wide, each character as wide as the next.
QString Broken(const QString &text, qsizetype width)
{
    return report::BreakLines(text, [width](QStringView line) { return line.size() <= width; });
}

} // namespace

// A number in the lists' format is one word with its thousands separators and its unit; everything
// else parts at the blanks.
TEST(TextLines, ANumberWithItsSeparatorsAndUnitIsOneWord)
{
    const struct {
        const char *text, *words;
    } cases[] = {
        {"3 456,78 m3", "3 456,78 m3"},
        {"-12 500 Ft", "-12 500 Ft"},
        {"1 234 567 890,12", "1 234 567 890,12"},
        {"1 234,50 Ft/hó", "1 234,50 Ft/hó"},
        {"125 / 10000", "125 / 10000"},
        {"3 750 / 10 000", "3 750 / 10 000"},
        {"5 000 /10000", "5 000 /10000"},
        {"1 db", "1 db"},
        {"Tartozás: 12 345 Ft, fizesse be", "Tartozás:|12 345 Ft,|fizesse|be"},
        {"Hosszúhegyi út 123/B.", "Hosszúhegyi|út|123/B."},
        {"Kiss-Nagy Zsófia", "Kiss-Nagy|Zsófia"},
        // A longer word after a number is a word of its own; so is a second number.
        {"1112 Budapest", "1112|Budapest"},
        {"Tétel 1 2", "Tétel|1|2"},
        {"12 -5", "12|-5"},
        // Groups are three digits after a first of up to three; decimals end a number.
        {"1234 567", "1234|567"},
        {"12 3456", "12|3456"},
        {"12 345,5 678", "12 345,5|678"},
        {"12,", "12,"},
        {"12, 345", "12,|345"},
        // One blank parts a number's groups and its unit; more, or another blank, part words.
        {"12  345", "12|345"},
        {"12\t345", "12|345"},
        {"12 500  Ft", "12 500|Ft"},
        // Blanks around; a non-breaking space binds.
        {"  Kiss   Anna  ", "Kiss|Anna"},
        {"Kiss\u00A0Anna 2", "Kiss\u00A0Anna|2"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Words(QString::fromUtf8(c.text)), QString::fromUtf8(c.words));
    }
}

// Lines break at blanks; inside a word only where it alone is wider than the column: a number at its
// separators first, any word then between characters, as many as fit, never inside a character.
TEST(TextLines, LinesBreakAtBlanksAndInsideAWordOnlyWhereItAloneIsTooWide)
{
    const struct {
        const char *text;
        qsizetype width;
        const char *lines;
    } cases[] = {
        {"3 456,78 m3 Cím", 11, "3 456,78 m3\nCím"},
        {"Ár: 3 456,78 m3", 11, "Ár:\n3 456,78 m3"},
        {"Hosszúhegyi út 123/B.", 18, "Hosszúhegyi út\n123/B."},
        {"Wagner-Völgyi Teréz", 15, "Wagner-Völgyi\nTeréz"},
        {"Kiss   Anna", 5, "Kiss\nAnna"},
        {"Kiss Anna\nKovács Béla", 6, "Kiss\nAnna\nKovács\nBéla"},
        {"A Gépkocsibeálló", 5, "A\nGépko\ncsibe\nálló"},
        // The last piece of a word starts a line that the next words may join.
        {"Abcdefg hi", 5, "Abcde\nfg hi"},
        // A number too wide breaks at its separators, then inside a group.
        {"1 234 567 Ft", 6, "1 234\n567 Ft"},
        {"Ft: -1234567 Ft", 4, "Ft:\n-123\n4567\nFt"},
        // One character a line at the least, a letter with its accent whole.
        {"Ab", 0, "A\nb"},
        {"e\u0301e\u0301e\u0301", 3, "e\u0301\ne\u0301\ne\u0301"},
        // What fits keeps its blanks, also those at its end.
        {"  Kiss Anna   ", 11, "  Kiss Anna   "},
        {"  Kiss Anna", 10, "  Kiss\nAnna"},
        {"Kiss\n\nAnna", 4, "Kiss\n\nAnna"},
        {"\n", 4, "\n"},
        {"", 4, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Broken(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.lines)) << c.width;
    }
}
