#include "bank/CashVoucherPrint.h"

#include "core/text/DateText.h"

#include "bank/CashJournal.h"
#include "core/text/NumberText.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/report/TextMeasure.h"

#include <QSqlQuery>

#include <algorithm>

void CashVoucherListSort::click(CashVoucherListColumn clicked)
{
    descending = clicked == column ? !descending : false;
    column = clicked;
}

CashVoucherListSort CashVoucherListSort::Opening()
{
    CashVoucherListSort sort;
    sort.click(CashVoucherListColumn::Number);
    return sort;
}

namespace {

QString SortField(CashVoucherListColumn column)
{
    switch (column) {
    case CashVoucherListColumn::Number: return QStringLiteral("pforgfej_bsz");
    case CashVoucherListColumn::Date: return QStringLiteral("pforgfej_tdatum");
    case CashVoucherListColumn::Cashier: return QStringLiteral("partner_nev");
    case CashVoucherListColumn::Balance: return QStringLiteral("egyenleg");
    }
    return QStringLiteral("pforgfej_bsz");
}

} // namespace

QList<CashVoucherListRow> ListCashVouchers(const QSqlDatabase &estate, qint64 accountId, const QString &kind,
                                           const CashVoucherListSort &sort)
{
    const QString direction = sort.descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    // pforgfej_id keeps rows of equal sort values in a stable order.
    db::RowReader rows(db::Exec(
        estate,
        QStringLiteral("SELECT pforgfej_id, pforgfej_bsz, pforgfej_tdatum, pforgfej_partner_id, partner_nev, "
                       "COALESCE(SUM(pforgtet_osszeg*pforgtet_szorzo), 0) AS egyenleg FROM pforgfej "
                       "LEFT JOIN pforgtet ON pforgfej_id=pforgtet_pforgfej_id "
                       "LEFT JOIN partner ON pforgfej_partner_id=partner_id "
                       "WHERE pforgfej_penzeszkoz_id=? AND pforgfej_biztip=? "
                       "GROUP BY pforgfej_id, pforgfej_bsz, pforgfej_tdatum, pforgfej_partner_id, partner_nev "
                       "ORDER BY %1 %2, pforgfej_id %2")
            .arg(SortField(sort.column), direction),
        {accountId, kind}));
    QList<CashVoucherListRow> result;
    while (rows.next()) {
        CashVoucherListRow row;
        row.id = rows.integer("pforgfej_id");
        row.number = rows.text("pforgfej_bsz");
        row.date = rows.date("pforgfej_tdatum");
        row.cashierId = rows.isNull("pforgfej_partner_id") ? -1 : rows.integer("pforgfej_partner_id");
        row.cashierName = rows.text("partner_nev");
        row.balance = rows.decimal("egyenleg");
        result << row;
    }
    return result;
}

QString CashVoucherListCell(const CashVoucherListRow &row, CashVoucherListColumn column)
{
    switch (column) {
    case CashVoucherListColumn::Number: return row.number;
    case CashVoucherListColumn::Date: return DateText(row.date);
    case CashVoucherListColumn::Cashier: return row.cashierName;
    case CashVoucherListColumn::Balance: return WholeAmountText(row.balance);
    }
    return {};
}

int FindInCashVoucherList(const QList<CashVoucherListRow> &rows, CashVoucherListColumn column, const QString &typed)
{
    if (typed.isEmpty())
        return -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (CashVoucherListCell(rows[i], column).startsWith(typed, Qt::CaseSensitive))
            return int(i);
    return -1;
}

namespace {

using namespace report;

constexpr double kLeft = 15.0;
constexpr double kRight = 195.0;
constexpr double kTop = 15.0;
constexpr double kBottom = 280.0; // the page number of a longer voucher goes below
constexpr double kPad = 1.0;      // between a box's frame and its text
constexpr double kSignatureMinHeight = 20.0;
constexpr double kContinuationGap = 2.0; // below the number and title on later pages

constexpr double kAmountInset = 1.0; // the amounts' column keeps this much more from the frame

// Dátum (as wide as a date), Név, Jogcím, Megjegyzés, amount; the amount's box stands
// kAmountInset inside the frame, so that the italic caption and the amounts keep off it.
struct Column {
    double x;
    double width;
};
const Column kColumns[] = {{kLeft, 25}, {40, 38}, {78, 38}, {116, 47}, {163, 32 - kAmountInset}};

Font PlainFont(double pointSize = 10)
{
    Font font;
    font.pointSize = pointSize;
    return font;
}

Font StyledFont(double pointSize, bool bold, bool italic)
{
    Font font = PlainFont(pointSize);
    font.bold = bold;
    font.italic = italic;
    return font;
}

Font CaptionFont()
{
    return StyledFont(10, false, true);
}

// The height a text needs in a box of this width, padding included.
double NeededHeight(const QString &text, const Font &font, double width)
{
    return WrappedTextHeightMm(text, font, width - 2 * kPad) + 2 * kPad;
}

// The voucher's pages: the texts go into boxes as tall as they need, and a band that does
// not fit the page goes on to the next one, which starts with the voucher's number and title
// and the column captions.
class VoucherFlow {
public:
    VoucherFlow(Document &doc, QString continuation, QStringList captions, bool expense)
        : m_doc(doc), m_continuation(std::move(continuation)), m_captions(std::move(captions)), m_expense(expense)
    {
        for (int i = 0; i < m_captions.size(); ++i)
            m_captionHeight = qMax(m_captionHeight, NeededHeight(m_captions[i], CaptionFont(), kColumns[i].width));
        m_continuationHeight = NeededHeight(m_continuation, PlainFont(), kRight - kLeft);
        m_doc.addPage();
    }

    double y = kTop;

    Page &page() { return m_doc.pages.last(); }

    void text(const QRectF &box, const QString &value, const Font &font, HAlign align = HAlign::Left)
    {
        Text item{box.adjusted(kPad, kPad, -kPad, -kPad), value, font, align};
        item.wordWrap = true;
        page().add(item);
    }

    void frame(const QRectF &box) { page().add(Box{box, kPixelMm, Black, std::nullopt}); }

    // The column captions, framed.
    void captionBand()
    {
        frame(QRectF(kLeft, y, kRight - kLeft, m_captionHeight));
        for (int i = 0; i < m_captions.size(); ++i)
            text(QRectF(kColumns[i].x, y, kColumns[i].width, m_captionHeight), m_captions[i], CaptionFont(),
                 i == 4 ? HAlign::Right : HAlign::Left);
        y += m_captionHeight;
        m_itemsTop = y;
    }

    // One item line; the items are framed left and right. A line taller than a whole page
    // (a text of some hundred lines) is cut at the page's end.
    void itemRow(const QStringList &cells)
    {
        const Font font = PlainFont();
        double height = 0;
        for (int i = 0; i < cells.size(); ++i)
            height = qMax(height, NeededHeight(cells[i], font, kColumns[i].width));
        height = qMin(height, kBottom - kTop - m_continuationHeight - kContinuationGap - m_captionHeight);
        reserve(height);
        for (int i = 0; i < cells.size(); ++i)
            text(QRectF(kColumns[i].x, y, kColumns[i].width, height), cells[i], font,
                 i == 4 ? HAlign::Right : HAlign::Left);
        y += height;
    }

    // Makes room for a band, closing the items' frame and going on to the next page when it
    // does not fit this one.
    void reserve(double height)
    {
        if (y + height <= kBottom)
            return;
        closeItems();
        m_doc.addPage();
        y = kTop;
        text(QRectF(kLeft, y, kRight - kLeft, m_continuationHeight), m_continuation, PlainFont());
        y += m_continuationHeight + kContinuationGap;
        captionBand();
    }

    void closeItems()
    {
        page().add(Line{QPointF(kLeft, m_itemsTop), QPointF(kLeft, y)});
        page().add(Line{QPointF(kRight, m_itemsTop), QPointF(kRight, y)});
        page().add(Line{QPointF(kLeft, y), QPointF(kRight, y)});
    }

    bool expense() const { return m_expense; }

private:
    Document &m_doc;
    QString m_continuation;
    QStringList m_captions;
    bool m_expense;
    double m_captionHeight = 0;
    double m_continuationHeight = 0;
    double m_itemsTop = kTop;
};

// Number at the left, title in the middle, date at the right, each as wide as it needs; the
// title is centred on the page when it fits there and wraps between the two otherwise.
void TitleBand(VoucherFlow &flow, const QString &number, const QString &title, const QString &date)
{
    const Font plain = PlainFont();
    const Font titleFont = StyledFont(12, true, false);
    const double numberWidth = qMin(TextWidthMm(number, plain) + 2 * kPad + 0.5, 70.0);
    const double dateWidth = TextWidthMm(date, plain) + 2 * kPad + 0.5;
    const double freeLeft = kLeft + 1 + numberWidth + 2;
    const double freeRight = kRight - 1 - dateWidth - 2;
    const double centre = (kLeft + kRight) / 2;
    const double half = qMin(centre - freeLeft, freeRight - centre);
    const double titleWidth = TextWidthMm(title, titleFont) + 2 * kPad + 0.5;
    const QRectF titleArea = titleWidth <= 2 * half ? QRectF(centre - half, 0, 2 * half, 0)
                                                    : QRectF(freeLeft, 0, freeRight - freeLeft, 0);
    const double textHeight = std::max({NeededHeight(number, plain, numberWidth), NeededHeight(date, plain, dateWidth),
                                        NeededHeight(title, titleFont, titleArea.width())});
    const double height = textHeight + 2;
    const double y = flow.y;
    flow.frame(QRectF(kLeft, y, kRight - kLeft, height));
    flow.text(QRectF(kLeft + 1, y + 1, numberWidth, height - 2), number, plain);
    flow.text(QRectF(titleArea.x(), y + 1, titleArea.width(), height - 2), title, titleFont, HAlign::Center);
    flow.text(QRectF(kRight - 1 - dateWidth, y + 1, dateWidth, height - 2), date, plain, HAlign::Right);
    flow.y += height;
}

// The issuer and the cashier: captions in one column, the values wrapping beside them.
void PartiesBand(VoucherFlow &flow, const QList<std::pair<QString, QString>> &parties)
{
    const Font plain = PlainFont();
    double captionWidth = 0;
    for (const auto &party : parties)
        captionWidth = qMax(captionWidth, TextWidthMm(party.first, plain) + 2 * kPad + 0.5);
    const double valueX = kLeft + 1 + captionWidth + 2;
    const double valueWidth = kRight - 1 - valueX;
    const double top = flow.y;
    flow.y += 1;
    for (const auto &[caption, value] : parties) {
        const double height = qMax(NeededHeight(caption, plain, captionWidth), NeededHeight(value, plain, valueWidth));
        flow.text(QRectF(kLeft + 1, flow.y, captionWidth, height), caption, plain);
        flow.text(QRectF(valueX, flow.y, valueWidth, height), value, plain);
        flow.y += height;
    }
    flow.y += 1;
    flow.frame(QRectF(kLeft, top, kRight - kLeft, flow.y - top));
}

// The sum and the six boxes for signatures, kept together on the last page.
void ClosingBand(VoucherFlow &flow, const Decimal &total, const QString &cashierText)
{
    const Font bold = StyledFont(10, true, false);
    const Font small = PlainFont(8);
    const QString totalText = WholeAmountText(total) + QStringLiteral(" Ft");
    const QString totalCaption = QStringLiteral("Összesen:");
    const double totalHeight =
        qMax(NeededHeight(totalCaption, bold, 40), NeededHeight(totalText, bold, 60 - kAmountInset));
    const QStringList signatures = {QStringLiteral("Kiállító:"),   QStringLiteral("Ellenőr:"),
                                    QStringLiteral("Pénztáros:"),  QStringLiteral("Utalványozó:"),
                                    QStringLiteral("Könyvelő:"),
                                    flow.expense() ? QStringLiteral("Átvevő aláirása:") : QStringLiteral("Befizető aláirása:")};
    const double boxWidth = (kRight - kLeft) / signatures.size();
    double captionHeight = 0;
    for (const QString &caption : signatures)
        captionHeight = qMax(captionHeight, NeededHeight(caption, small, boxWidth));
    const double cashierHeight = NeededHeight(cashierText, small, boxWidth);
    const double boxHeight = qMax(kSignatureMinHeight, captionHeight + cashierHeight + 2);

    flow.reserve(totalHeight + 4 + boxHeight);
    flow.closeItems();
    const double y = flow.y;
    flow.frame(QRectF(kLeft, y, kRight - kLeft, totalHeight));
    flow.text(QRectF(kLeft + 1, y, 40, totalHeight), totalCaption, bold);
    flow.text(QRectF(kRight - 60, y, 60 - kAmountInset, totalHeight), totalText, bold, HAlign::Right);
    const double boxesTop = y + totalHeight + 4;
    for (int i = 0; i < signatures.size(); ++i) {
        const double x = kLeft + i * boxWidth;
        flow.frame(QRectF(x, boxesTop, boxWidth, boxHeight));
        flow.text(QRectF(x, boxesTop, boxWidth, captionHeight), signatures[i], small);
        if (i == 2)
            flow.text(QRectF(x, boxesTop + captionHeight + 1, boxWidth, cashierHeight), cashierText, small);
    }
    flow.y = boxesTop + boxHeight;
}

// "Lap: n/N" under every page of a voucher longer than one page; a voucher of one page has none.
void NumberPages(Document &doc)
{
    if (doc.pages.size() < 2)
        return;
    const Font font = PlainFont(8);
    for (int i = 0; i < doc.pages.size(); ++i) {
        const QString text = QStringLiteral("Lap: %1/%2").arg(i + 1).arg(doc.pages.size());
        Text item{QRectF(kRight - 40, kBottom + 5, 40, LineHeightMm(font) + 1), text, font, HAlign::Right};
        doc.pages[i].add(item);
    }
}

} // namespace

report::Document BuildCashVoucherPrint(const StoredCashVoucher &voucher, const CashVoucherPrintHeading &heading)
{
    const bool expense = voucher.kind == QLatin1String("K");
    QString title = expense ? QStringLiteral("Kiadási pénztárbizonylat") : QStringLiteral("Bevételi pénztárbizonylat");
    if (voucher.cancelled)
        title += QStringLiteral(" - SZTORNÓ");
    const QString number = QStringLiteral("Bsz: ") + voucher.number;

    Document doc;
    doc.title = title;
    const QStringList captions = {QStringLiteral("Dátum"), QStringLiteral("Név"), QStringLiteral("Jogcím"),
                                  QStringLiteral("Megjegyzés"),
                                  expense ? QStringLiteral("Fizetett összeg") : QStringLiteral("Átvett összeg")};
    VoucherFlow flow(doc, number + QStringLiteral(" - ") + title, captions, expense);
    TitleBand(flow, number, title, QStringLiteral("Kelte: ") + DateText(voucher.date));
    PartiesBand(flow, {{QStringLiteral("Kibocsátó neve:"), heading.estateName},
                       {QStringLiteral("Kibocsátó címe:"), heading.estateAddress},
                       {QStringLiteral("Pénztáros:"), voucher.cashierName}});
    flow.captionBand();
    Decimal total;
    for (const CashVoucherLine &line : voucher.lines) {
        flow.itemRow({DateText(line.date), line.partnerName, line.titleName, line.text,
                      WholeAmountText(line.amount) + QStringLiteral(" Ft")});
        total += line.amount;
    }
    ClosingBand(flow, total, heading.cashierText);
    NumberPages(doc);
    return doc;
}
