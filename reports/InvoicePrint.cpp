/*
 * Builds the printable form of one stored invoice. ReadInvoicePrintData loads the invoice, its
 * type kind, the payment method name, the lines and the per-code VAT sums. LayOutInvoicePrint then
 * places them on report pages in millimetre coordinates: the title band first, then one row per
 * line with a page break before any row that would pass kPageBottom, then the footer band, and
 * finally a signature box on every page. The layout helpers hand back vertical positions or
 * heights, so a band that holds wrapped text pushes everything below it down.
 */
#include "reports/InvoicePrint.h"

#include "core/text/DateText.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/text/Decimal.h"
#include "core/text/NumberText.h"
#include "core/report/TextMeasure.h"
#include "reports/Invoices.h"


namespace invoices {

namespace {

using report::Box;
using report::Font;
using report::HAlign;
using report::Line;
using report::Page;
using report::Text;

// Content spans x 10 to 200. Rows stop at 262, and the signature box starts at 268.
constexpr double kLeft = 10.0;
constexpr double kRight = 200.0;
constexpr double kRowHeight = 5.0;
constexpr double kPageBottom = 262.0; // above the signature box

// The literals carry accented letters, so they are decoded as UTF-8.
QString Msg(const char *text) { return QString::fromUtf8(text); }

Box Frame(const QRectF &rect)
{
    Box box;
    box.rect = rect;
    return box;
}

Font InvoiceFont(double size, bool bold = false)
{
    return Font{QStringLiteral("Arial"), size, bold, false};
}

void AddText(Page &page, double x, double y, double w, const QString &text, HAlign align = HAlign::Left,
             double size = 8, bool bold = false, double h = kRowHeight, bool wrap = false)
{
    Text t;
    t.rect = QRectF(x, y, w, h);
    t.text = text;
    t.font = InvoiceFont(size, bold);
    t.align = align;
    t.wordWrap = wrap;
    page.add(t);
}

// A text that wraps in its width from y on, at least `line` high; returns the room it takes.
double AddWrapped(Page &page, double x, double y, double w, const QString &text, double size, bool bold = false,
                  HAlign align = HAlign::Left, double line = kRowHeight)
{
    // qMax keeps the height at least one line, even for empty text or text that measures shorter.
    const double height = qMax(line, report::WrappedTextHeightMm(text, InvoiceFont(size, bold), w));
    AddText(page, x, y, w, text, align, size, bold, height, true);
    return height;
}

void AddLine(Page &page, double x1, double y, double x2)
{
    Line line;
    line.from = QPointF(x1, y);
    line.to = QPointF(x2, y);
    page.add(line);
}
void AddLine(Page &page, double y) { AddLine(page, kLeft, y, kRight); }

struct Column {
    const char *caption;
    double width;
    HAlign align;
};
// The widths add up to 190, exactly kRight − kLeft, so the table fills the page width.
const Column kColumns[] = {
    {"Termék, szolgáltatás megnevezése", 46, HAlign::Left},
    {"KSH bes.", 14, HAlign::Left},
    {"ÁFA%", 10, HAlign::Right},
    {"Menny", 12, HAlign::Right},
    {"Me.", 10, HAlign::Left},
    {"Nt Egységár", 19, HAlign::Right},
    {"Bt Egységár", 19, HAlign::Right},
    {"Nt Érték", 20, HAlign::Right},
    {"ÁFA érték", 20, HAlign::Right},
    {"Bt Érték", 20, HAlign::Right},
};

constexpr double kCellPt = 7.5;

// The height of a row of cells: its texts wrap in their columns.
double RowHeight(const QStringList &cells, bool bold = false)
{
    double height = kRowHeight;
    // The loop stops at whichever is shorter, the columns or the cells. Measuring at width − 1
    // matches the 1 mm gap that AddRow leaves between columns.
    for (int i = 0; i < int(std::size(kColumns)) && i < cells.size(); ++i)
        height = qMax(height, report::WrappedTextHeightMm(cells[i], InvoiceFont(kCellPt, bold), kColumns[i].width - 1));
    return height;
}

void AddRow(Page &page, double y, const QStringList &cells, double height, bool bold = false)
{
    double x = kLeft;
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        // cells.value(i) yields an empty string past the end, so every one of the ten columns is
        // always placed.
        AddText(page, x, y, kColumns[i].width - 1, cells.value(i), kColumns[i].align, kCellPt, bold, height, true);
        x += kColumns[i].width;
    }
}

struct VatSlot {
    QString name;
    Decimal base, vat, gross;
};

// Caption, buyer, issuer, copy label and the fields above the lines; returns where the lines start.
// The buyer's and the issuer's lines wrap in their halves, and what stands under them moves down.
double AddTitleBand(Page &page, const InvoicePrintData &data, const CurrentEstateValues &issuer, const QStringList &buyer)
{
    const StoredInvoice &invoice = data.invoice;
    // A storno takes the credit-note caption and a remark naming stornoNumber. A cancelled invoice
    // keeps the normal caption and gets only the remark.
    QString caption = data.incoming ? Msg("B E J Ö V Ő   S Z Á M L A") : Msg("S Z Á M L A");
    QString remark;
    if (invoice.isStorno()) {
        caption = data.incoming ? Msg("B E J Ö V Ö  J Ó V Á Í R Ó   S Z Á M L A") : Msg("J Ó V Á Í R Ó   S Z Á M L A");
        remark = Msg("A ") + invoice.stornoNumber + Msg(" számú számla sztorója !");
    } else if (invoice.isCancelled()) {
        remark = Msg("A ") + invoice.stornoNumber + Msg(" számú számlán sztornózva !");
    }
    // Copy 1 prints the original label; any other number prints that number followed by the copy
    // label.
    const QString copy = invoice.copy == 1 ? Msg("1. Eredeti példány")
                                           : QString::number(invoice.copy) + Msg(". Másolati példány");

    AddText(page, 60, 12, 90, caption, HAlign::Center, 14, true, 8);
    AddText(page, 110, 24, 90, Msg("Vevő"), HAlign::Left, 9, true);
    double buyerY = 29;
    // Only the first four buyer lines are printed, starting at y 29. Each takes at least 4.5 mm
    // and more when it wraps in the 90 mm half.
    for (int i = 0; i < buyer.size() && i < 4; ++i)
        buyerY += AddWrapped(page, 110, buyerY, 90, buyer[i], 9, false, HAlign::Left, 4.5);
    double issuerY = 24;
    issuerY += AddWrapped(page, kLeft, issuerY, 95, issuer.name, 10, true, HAlign::Left, 6);
    issuerY += AddWrapped(page, kLeft, issuerY, 95, issuer.zip + QLatin1Char(' ') + issuer.city + QLatin1Char(' ') + issuer.address,
                          8);
    AddText(page, kLeft, issuerY, 95, Msg("Bankszla:"));
    issuerY += kRowHeight;
    issuerY += AddWrapped(page, kLeft, issuerY, 95, Msg("Adószám: ") + issuer.taxNumber, 8);
    // What stands under the buyer and the issuer moves down when either needs more than its room.
    const double shift = qMax(0.0, qMax(buyerY + 1, issuerY + 3) - 48);
    if (!remark.isEmpty())
        AddWrapped(page, 100, 48 + shift, 100, remark, 9, true, HAlign::Right);
    AddText(page, 100, 53 + shift, 100, copy, HAlign::Right, 9);
    double y = 60 + shift;
    AddLine(page, y);
    const QString fields[][2] = {
        {Msg("Fizetési mód:"), data.paymentMethod},
        {Msg("Rögzítés dátuma:"), DateText(invoice.header.recorded)},
        {Msg("Teljesítés dátuma:"), DateText(invoice.header.fulfilled)},
        {Msg("Fizetési határidő:"), DateText(invoice.header.deadline)},
        {Msg("Számlaszám:"), invoice.header.number},
    };
    // The fields' values wrap in their frames, which grow together.
    double fieldHeight = 6;
    // Every frame takes the tallest value's height plus 1, with 6 as the floor, so the five frames
    // stay equal.
    for (const auto &field : fields)
        fieldHeight = qMax(fieldHeight, report::WrappedTextHeightMm(field[1], InvoiceFont(8, true), 35) + 1);
    for (int i = 0; i < 5; ++i) {
        // The fields sit at x 10, 48, 86, 124 and 162; the last frame ends at 199.
        const double x = kLeft + i * 38;
        AddText(page, x, y + 2, 37, fields[i][0], HAlign::Left, 7.5);
        page.add(Frame(QRectF(x, y + 7, 37, fieldHeight)));
        AddText(page, x + 1, y + 7.5, 35, fields[i][1], HAlign::Center, 8, true, fieldHeight - 1, true);
    }
    // With the minimal frame height of 6 this adds 16: frames run from y + 7 to y + 13 and the
    // rule falls at y + 16. A taller frame pushes the rule down by the same amount.
    y += 16 + fieldHeight - 6;
    AddLine(page, y);
    QStringList headings;
    for (const Column &c : kColumns)
        headings.append(Msg(c.caption));
    // The column titles wrap in their columns too.
    const double headingHeight = RowHeight(headings, true);
    AddRow(page, y + 1, headings, headingHeight, true);
    y += headingHeight + 2;
    AddLine(page, y);
    return y + 1;
}

// The VAT totals in at least three slots, a slot per name, every code printed.
QList<VatSlot> VatSlots(const QList<InvoicePrintData::VatTotal> &totals)
{
    // Three empty slots are prefilled. A total joins the slot whose non-empty name equals its own,
    // otherwise the first empty slot; once all are taken, a new slot is appended. An empty name is
    // printed as "-".
    QList<VatSlot> vatSlots(3);
    for (const InvoicePrintData::VatTotal &total : totals) {
        const QString &name = total.name;
        auto slot = std::find_if(vatSlots.begin(), vatSlots.end(), [&](const VatSlot &s) { return !s.name.isEmpty() && s.name == name; });
        if (slot == vatSlots.end())
            slot = std::find_if(vatSlots.begin(), vatSlots.end(), [](const VatSlot &s) { return s.name.isEmpty(); });
        if (slot == vatSlots.end()) { // more codes than slots: every code is still printed
            vatSlots.append(VatSlot());
            slot = vatSlots.end() - 1;
        }
        slot->name = name.isEmpty() ? Msg("-") : name;
        slot->base += total.base;
        slot->vat += total.vat;
        slot->gross += total.gross;
    }
    return vatSlots;
}

// The total and the VAT breakdown from y on.
void AddFooterBand(Page &page, double y, const Decimal &grossTotal, const QList<VatSlot> &vatSlots)
{
    AddLine(page, y + 1);
    AddText(page, 120, y + 2, 30, Msg("Összesen:"), HAlign::Right, 9, true);
    AddText(page, 150, y + 2, 50, WholeAmountText(grossTotal) + Msg(" Ft"), HAlign::Right, 9, true);
    y += 10;
    const double bx = 90;
    // The frame height is (slots + 3) rows plus 2: with three slots, 6 × 5 + 2 = 32 mm.
    page.add(Frame(QRectF(bx, y, 110, (vatSlots.size() + 3) * kRowHeight + 2)));
    AddText(page, bx + 2, y + 1, 106, Msg("A számla adótartalmának részletezése"), HAlign::Left, 8, true);
    y += kRowHeight + 1;
    const double cx[] = {bx + 2, bx + 30, bx + 56, bx + 82};
    AddText(page, cx[1], y, 25, Msg("Adóalap"), HAlign::Right);
    AddText(page, cx[2], y, 25, Msg("ÁFA"), HAlign::Right);
    AddText(page, cx[3], y, 25, Msg("Összesen"), HAlign::Right);
    y += kRowHeight;
    Decimal sumBase, sumVat, sumGross;
    for (const VatSlot &slot : vatSlots) {
        // An empty slot prints nothing but still adds its zero sums and advances y, so the
        // breakdown always keeps at least three rows.
        if (!slot.name.isEmpty()) {
            AddText(page, cx[0], y, 27, slot.name);
            AddText(page, cx[1], y, 25, WholeAmountText(slot.base), HAlign::Right);
            AddText(page, cx[2], y, 25, WholeAmountText(slot.vat), HAlign::Right);
            AddText(page, cx[3], y, 25, WholeAmountText(slot.gross), HAlign::Right);
        }
        sumBase += slot.base;
        sumVat += slot.vat;
        sumGross += slot.gross;
        y += kRowHeight;
    }
    AddLine(page, bx + 2, y, bx + 108);
    AddText(page, cx[0], y + 0.5, 27, Msg("Össz:"), HAlign::Left, 8, true);
    AddText(page, cx[1], y + 0.5, 25, WholeAmountText(sumBase), HAlign::Right, 8, true);
    AddText(page, cx[2], y + 0.5, 25, WholeAmountText(sumVat), HAlign::Right, 8, true);
    AddText(page, cx[3], y + 0.5, 25, WholeAmountText(sumGross), HAlign::Right, 8, true);
}

} // namespace

QStringList BuyerLines(const QString &name, const QString &zip, const QString &city, const QString &address,
                       const QString &taxNumber)
{
    return {name.toUpper(), zip + QLatin1Char(' ') + city, address, Msg("Adószám: ") + taxNumber};
}

InvoicePrintData ReadInvoicePrintData(const QSqlDatabase &estate, const QString &number)
{
    InvoicePrintData data;
    data.invoice = LoadInvoice(estate, number);
    // The invoice counts as incoming when the tipus of its invoice type is "B".
    data.incoming = LoadInvoiceType(estate, data.invoice.header.type).tipus == QLatin1String("B");
    // When there is no payment method id, paymentMethod stays empty.
    if (data.invoice.header.paymentMethodId)
        data.paymentMethod = db::Scalar(estate, QStringLiteral("SELECT fizmod_nev FROM fizmod WHERE fizmod_id=?"),
                                        {*data.invoice.header.paymentMethodId})
                                 .toString();
    db::RowReader lines(db::Exec(estate,
                                 QStringLiteral("SELECT szamla_tetel_szoveg, szamla_tetel_ksh, afa_kod, szamla_tetel_menny, "
                                              "szamla_tetel_me, szamla_tetel_netto, szamla_tetel_afa, szamla_tetel_brutto "
                                              "FROM szamla_tetel LEFT JOIN afakodok ON afa_id=szamla_tetel_afa_id "
                                              "LEFT JOIN szamla ON szamla_id=szamla_tetel_szamla_id "
                                              "WHERE szamla_szlsz=? ORDER BY szamla_tetel_id"),
                                 {number}));
    while (lines.next())
        data.lines << InvoicePrintData::Line{lines.text("szamla_tetel_szoveg"), lines.text("szamla_tetel_ksh"),
                                             lines.text("afa_kod"), lines.decimal("szamla_tetel_menny"),
                                             lines.text("szamla_tetel_me"), lines.decimal("szamla_tetel_netto"),
                                             lines.decimal("szamla_tetel_afa"), lines.decimal("szamla_tetel_brutto")};
    // Each group sums unit amount × quantity over the invoice's lines by afa_kod, afa_nev and
    // afa_szaz. Lines without a VAT code join to nulls and form their own group.
    db::RowReader rates(db::Exec(estate,
                               QStringLiteral("SELECT afa_kod, afa_nev, afa_szaz, SUM(szamla_tetel_netto*szamla_tetel_menny) AS netto, "
                                              "SUM(szamla_tetel_afa*szamla_tetel_menny) AS afa, "
                                              "SUM(szamla_tetel_brutto*szamla_tetel_menny) AS brutto "
                                              "FROM szamla_tetel LEFT JOIN afakodok ON afa_id=szamla_tetel_afa_id "
                                              "LEFT JOIN szamla ON szamla_id=szamla_tetel_szamla_id "
                                              "WHERE szamla_szlsz=? GROUP BY 1,2,3"),
                               {number}));
    while (rates.next())
        data.vatTotals << InvoicePrintData::VatTotal{rates.text("afa_nev"), rates.decimal("netto"), rates.decimal("afa"),
                                                     rates.decimal("brutto")};
    return data;
}

report::Document LayOutInvoicePrint(const InvoicePrintData &data, const CurrentEstateValues &issuer, const QStringList &buyer)
{
    report::Document doc;
    doc.title = QStringLiteral("Szamla");
    Page *page = &doc.addPage();
    double y = AddTitleBand(*page, data, issuer, buyer);

    // Line band: a line's texts wrap in their columns and the line grows.
    Decimal grossTotal;
    for (const InvoicePrintData::Line &line : data.lines) {
        // Columns six and seven hold the net and gross unit prices. The last three columns are
        // those unit values multiplied by the quantity.
        const QStringList cells{line.text, line.ksh, line.vatCode, line.quantity.toString(), line.unit, WholeAmountText(line.net),
                                WholeAmountText(line.gross), WholeAmountText(line.quantity * line.net),
                                WholeAmountText(line.quantity * line.vat), WholeAmountText(line.quantity * line.gross)};
        // The height is capped at 262 − 15 = 247, so any row fits on a fresh page that starts at
        // 15.
        const double height = qMin(RowHeight(cells), kPageBottom - 15);
        if (y + height > kPageBottom) {
            page = &doc.addPage();
            y = 15;
        }
        // The printed total is summed from the lines themselves, not from vatTotals.
        grossTotal += line.quantity * line.gross;
        AddRow(*page, y, cells, height);
        y += height;
    }

    // Footer band: the total and the VAT breakdown.
    const QList<VatSlot> vatSlots = VatSlots(data.vatTotals);
    // The reserved room is 12 + 25 + 5 per slot: 52 mm with three slots. If it does not fit below
    // the last row, the whole footer moves to a new page.
    const double footerHeight = 12 + 5 * kRowHeight + vatSlots.size() * kRowHeight;
    if (y + footerHeight > kPageBottom) {
        page = &doc.addPage();
        y = 15;
    }
    AddFooterBand(*page, y, grossTotal, vatSlots);

    // Page footer on every page: the signature box.
    for (Page &p : doc.pages) {
        p.add(Frame(QRectF(130, 268, 70, 18)));
        AddText(p, 131, 269, 68, Msg("Aláírás"), HAlign::Center, 8);
    }
    return doc;
}

report::Document BuildInvoicePrint(const QSqlDatabase &estate, const QString &number, const CurrentEstateValues &issuer,
                                   const QStringList &buyer)
{
    return LayOutInvoicePrint(ReadInvoicePrintData(estate, number), issuer, buyer);
}

} // namespace invoices
