#include "bank/TextLayouts.h"

#include "bank/TextRecordParse.h"
#include "bank/TextRecords.h"

using namespace text_layouts;
using namespace text_records;
using Fit = TextLayout::Fit;

namespace {

Fit FitIf(bool fits)
{
    return fits ? Fit::Yes : Fit::No;
}

const QString kOwnAccountHeader =
    QStringLiteral("Saját számla neve;Saját számla számlaszáma;Tranzakció azonosítója;Tranzakció típusa;Partner megnevezése;");

// Layouts 15 and 16: an account history whose fourth line tells them apart.
Fit AccountHistory(const TextLayoutProbe &p, bool withSecondaryCounterAccount)
{
    // The first two lines decide that the file is an account history; a file too short to have a
    // fourth line is then Unreadable, which stops detection instead of letting a later layout take
    // it.
    if (!p.u1.startsWith(QStringLiteral("?Számlatörténet")) || !p.file.utf8Line(2).startsWith(QStringLiteral("Időszak")))
        return Fit::No;
    if (p.count < 4)
        return Fit::Unreadable;
    // 15 fits when the fourth line holds the phrase and 16 when it does not, so exactly one of
    // them fits any account history of four lines or more.
    return FitIf(p.file.utf8Line(4).contains(QStringLiteral("Ellenoldali másodlagos")) == withSecondaryCounterAccount);
}

QStringList AfterFirstLine(const StatementTextFile &file)
{
    return Lines(file, 2, file.count());
}

// Order matters here: 15 and 16 stand before 6, and 9, which reads the own-account header as
// UTF-8, stands before 14, which reads the same header as Windows-1250, so a file matching both is
// read as 9.
const QList<TextLayout> kLayouts = {
    {1,
     [](const TextLayoutProbe &p) {
         // Exact equality, so one more separator or blank at the end of the header makes it not
         // fit.
         return FitIf(p.l1 == QStringLiteral("Könyvelés dátuma;Értéknap;Számlaszám;Partner neve;Partner számlaszáma;"
                                             "Összeg;Terhelés vagy jóváírás (T/J);Tranzakció típusa;Közlemény"));
     },
     AfterFirstLine, BookingAndValueDateLayout},
    {2, [](const TextLayoutProbe &p) { return FitIf(p.l1.startsWith(QStringLiteral("\"117"))); },
     [](const StatementTextFile &file) { return Lines(file, 1, file.count(), &StatementTextFile::utf8Line); }, Quoted117Layout},
    {3, [](const TextLayoutProbe &p) { return FitIf(p.l1 == QStringLiteral("Könyvelt tételek;;;;;;;;")); },
     [](const StatementTextFile &file) { return LinesBackwards(file, file.count(), 3); }, BookedItemsLayout},
    {4,
     [](const TextLayoutProbe &p) {
         return FitIf(p.l1.contains(QStringLiteral("Számlaszám;Devizanem;Értéknap;Tranzakció típusa;Partner neve;"
                                                   "Partner számlaszáma;Összeg;Közlemény"))
                      || p.l1.contains(QStringLiteral("\"Számlaszám\";\"Devizanem\";\"Értéknap\";\"Tranzakció típusa\";"
                                                      "\"Partner neve\";\"Partner számlaszáma\";\"Összeg\";\"Közlemény\"")));
     },
     JoinedWithNextLine, AccountCurrencyLayout},
    {5, [](const TextLayoutProbe &p) { return FitIf(p.l1.contains(QStringLiteral("Adatok"))); },
     [](const StatementTextFile &file) { return LinesBackwards(file, file.count() - 2, 4); }, DataSheetLayout},
    {15, [](const TextLayoutProbe &p) { return AccountHistory(p, true); }, JoinedBackwardsToAccountLine,
     [](const QString &record, RecordParse &parse) { return AccountHistoryLayout(15, record, parse); }},
    {16, [](const TextLayoutProbe &p) { return AccountHistory(p, false); }, JoinedBackwardsToAccountLine,
     [](const QString &record, RecordParse &parse) { return AccountHistoryLayout(16, record, parse); }},
    {6, [](const TextLayoutProbe &p) { return FitIf(p.count > 9 && p.l2.startsWith(QStringLiteral("CIB Bank Zrt;"))); },
     [](const StatementTextFile &file) {
         return AfterHeaderJoinedUntilClosed(file, QStringLiteral("Könyvelési dátum;Leírás;Összeg;Számlaegyenleg"));
     },
     DescriptionBalanceLayout},
    {17, [](const TextLayoutProbe &p) { return FitIf(p.count > 9 && p.l1.startsWith(QStringLiteral(";Számla:"))); },
     [](const StatementTextFile &file) {
         return AfterHeaderJoinedUntilClosed(file, QStringLiteral("DATE;TRANZAKCIÓTÍPUS;KÖZLEMÉNY;ÖSSZEG;DEVIZANEM;"));
     },
     DetailsFieldLayout},
    {7,
     [](const TextLayoutProbe &p) {
         // Both header lines must be in place; one alone does not fit.
         return FitIf(p.l1.startsWith(QStringLiteral("Számlaszám;")) && p.l2.startsWith(QStringLiteral("Kezdő dátum;")));
     },
     FromDigitLinesBackwards, AccountStartDateLayout},
    {8,
     [](const TextLayoutProbe &p) {
         return FitIf(p.l1.contains(QStringLiteral("Dátum;Összeg;Dnem;Partner;Közlemény;Tranzakció neve;Ellenszámla")));
     },
     AfterFirstLine, DateAmountCurrencyLayout},
    {9, [](const TextLayoutProbe &p) { return FitIf(p.u1.contains(kOwnAccountHeader)); },
     [](const StatementTextFile &file) { return Lines(file, 2, file.count(), &StatementTextFile::utf8Line); },
     [](const QString &record, RecordParse &parse) { return OwnAccountLayout(record, QLatin1Char(';'), parse); }},
    {14, [](const TextLayoutProbe &p) { return FitIf(p.l1.contains(kOwnAccountHeader)); }, AfterFirstLine,
     [](const QString &record, RecordParse &parse) { return OwnAccountLayout(record, QLatin1Char(';'), parse); }},
    {10, [](const TextLayoutProbe &p) { return FitIf(p.u1.startsWith(QStringLiteral("könyvelés dátuma"))); },
     [](const StatementTextFile &file) { return LinesBackwards(file, file.count(), 2, &StatementTextFile::utf8Line); },
     TabBookingDateLayout},
    {11,
     [](const TextLayoutProbe &p) {
         // The TAB-separated form of the own-account header, read by the same reader with TAB as
         // its separator.
         return FitIf(p.l1.contains(QStringLiteral("Saját számla neve\tSaját számla számlaszáma\tTranzakció azonosítója\t"
                                                   "Tranzakció típusa\tPartner megnevezése")));
     },
     AfterFirstLine,
     [](const QString &record, RecordParse &parse) { return OwnAccountLayout(record, QLatin1Char('\t'), parse); }},
    {12,
     [](const TextLayoutProbe &p) {
         // A loose test: any file whose first two lines begin with "11" and "12" is taken as 12
         // before 13 and 18 are tried.
         return FitIf(p.l1.startsWith(QStringLiteral("11")) && p.l2.startsWith(QStringLiteral("12")));
     },
     [](const StatementTextFile &file) { return Lines(file, 2, file.count() - 2); }, FixedWidthLayout},
    {13,
     [](const TextLayoutProbe &p) {
         // The quoted payer and payee header; 13 gathers its records with JoinedUntilNextQuote.
         return FitIf(p.l1.contains(QStringLiteral("\"Tranzakció dátuma\";\"Megbízó számlaszáma\";\"Megbízó neve\";"
                                                   "\"Címzett számlaszáma\";\"Címzett neve\";\"Tranzakció összege\";"
                                                   "\"Devizanem\";\"Megjegyzés\"")));
     },
     JoinedUntilNextQuote, PayerPayeeLayout},
    {18,
     [](const TextLayoutProbe &p) {
         // The unquoted header, with a closing ";"; 18 shares the reader of 13 but takes each line
         // after the header as one record.
         return FitIf(p.l1.contains(QStringLiteral("Tranzakció dátuma;Megbízó számlaszáma;Megbízó neve;Címzett számlaszáma;"
                                                   "Címzett neve;Tranzakció összege;Devizanem;Megjegyzés;")));
     },
     AfterFirstLine, PayerPayeeLayout},
};

} // namespace

// The table in detection order, which is not number order.
const QList<TextLayout> &TextLayouts()
{
    return kLayouts;
}

const TextLayout *FindTextLayout(int number)
{
    // Each number stands in the table once, so the first match is the only one; a number not in
    // the table gives null.
    for (const TextLayout &layout : kLayouts)
        if (layout.number == number)
            return &layout;
    return nullptr;
}
