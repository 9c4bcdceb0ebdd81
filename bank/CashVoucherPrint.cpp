#include "bank/CashVoucherPrint.h"

#include "core/text/DateText.h"

#include "bank/CashJournal.h"
#include "core/db/Db.h"

#include <QSqlQuery>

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
    QSqlQuery rows = db::Exec(
        estate,
        QStringLiteral("SELECT pforgfej_id, pforgfej_bsz, pforgfej_tdatum, pforgfej_partner_id, partner_nev, "
                       "COALESCE(SUM(pforgtet_osszeg*pforgtet_szorzo), 0) AS egyenleg FROM pforgfej "
                       "LEFT JOIN pforgtet ON pforgfej_id=pforgtet_pforgfej_id "
                       "LEFT JOIN partner ON pforgfej_partner_id=partner_id "
                       "WHERE pforgfej_penzeszkoz_id=? AND pforgfej_biztip=? "
                       "GROUP BY pforgfej_id, pforgfej_bsz, pforgfej_tdatum, pforgfej_partner_id, partner_nev "
                       "ORDER BY %1 %2, pforgfej_id %2")
            .arg(SortField(sort.column), direction),
        {accountId, kind});
    QList<CashVoucherListRow> result;
    while (rows.next()) {
        CashVoucherListRow row;
        row.id = rows.value(0).toLongLong();
        row.number = rows.value(1).toString();
        row.date = rows.value(2).toDate();
        row.cashierId = rows.value(3).isNull() ? -1 : rows.value(3).toLongLong();
        row.cashierName = rows.value(4).toString();
        row.balance = Decimal::fromSql(rows.value(5));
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
constexpr double kRow = 6.0;

struct Column {
    double x;
    double width;
};
// Dátum, Név, Jogcím, Megjegyzés, amount
const Column kColumns[] = {{kLeft + 1, 24}, {40, 40}, {80, 40}, {120, 45}, {165, 29}};

void FramedBand(Page &page, double top, double bottom)
{
    page.add(report::Box{QRectF(kLeft, top, kRight - kLeft, bottom - top), kPixelMm, Black, std::nullopt});
}

} // namespace

report::Document BuildCashVoucherPrint(const StoredCashVoucher &voucher, const CashVoucherPrintHeading &heading)
{
    const bool expense = voucher.kind == QLatin1String("K");
    QString title = expense ? QStringLiteral("Kiadási pénztárbizonylat") : QStringLiteral("Bevételi pénztárbizonylat");
    if (voucher.cancelled)
        title += QStringLiteral(" - SZTORNÓ");

    Document doc;
    doc.title = title;
    Page &page = doc.addPage();
    Font bold;
    bold.bold = true;
    Font titleFont = bold;
    titleFont.pointSize = 12;
    Font italic;
    italic.italic = true;

    // Heading: number, title and date; below, the issuer and the cashier.
    double y = 15;
    FramedBand(page, y, y + 10);
    page.add(Text{QRectF(kLeft + 2, y + 2, 55, kRow), QStringLiteral("Bsz: ") + voucher.number, Font{}});
    page.add(Text{QRectF(70, y + 2, 70, kRow), title, titleFont, HAlign::Center});
    page.add(Text{QRectF(145, y + 2, 48, kRow),
                  QStringLiteral("Kelte: ") + DateText(voucher.date), Font{},
                  HAlign::Right});
    y += 10;
    FramedBand(page, y, y + 3 * kRow + 2);
    const QList<std::pair<QString, QString>> parties = {
        {QStringLiteral("Kibocsátó neve:"), heading.estateName},
        {QStringLiteral("Kibocsátó címe:"), heading.estateAddress},
        {QStringLiteral("Pénztáros:"), voucher.cashierName}};
    double py = y + 1;
    for (const auto &[caption, value] : parties) {
        page.add(Text{QRectF(kLeft + 2, py, 35, kRow), caption, Font{}});
        page.add(Text{QRectF(kLeft + 38, py, kRight - kLeft - 40, kRow), value, Font{}});
        py += kRow;
    }
    y += 3 * kRow + 2;
    FramedBand(page, y, y + kRow);
    const QStringList captions = {QStringLiteral("Dátum"), QStringLiteral("Név"), QStringLiteral("Jogcím"),
                                  QStringLiteral("Megjegyzés")};
    for (int i = 0; i < captions.size(); ++i)
        page.add(Text{QRectF(kColumns[i].x, y + 0.5, kColumns[i].width, kRow - 1), captions[i], italic});
    page.add(Text{QRectF(kColumns[4].x, y + 0.5, kColumns[4].width, kRow - 1),
                  expense ? QStringLiteral("Fizetett összeg") : QStringLiteral("Átvett összeg"), italic,
                  HAlign::Right});
    y += kRow;

    // Items, framed left and right.
    const double itemsTop = y;
    Decimal total;
    for (const CashVoucherLine &line : voucher.lines) {
        const QStringList cells = {DateText(line.date), line.partnerName,
                                   line.jogcimName, line.text};
        for (int i = 0; i < cells.size(); ++i)
            page.add(Text{QRectF(kColumns[i].x, y + 0.5, kColumns[i].width, kRow - 1), cells[i], Font{}});
        page.add(Text{QRectF(kColumns[4].x, y + 0.5, kColumns[4].width, kRow - 1),
                      WholeAmountText(line.amount) + QStringLiteral(" Ft"), Font{}, HAlign::Right});
        total += line.amount;
        y += kRow;
    }
    page.add(Line{QPointF(kLeft, itemsTop), QPointF(kLeft, y)});
    page.add(Line{QPointF(kRight, itemsTop), QPointF(kRight, y)});

    // Sum and signatures.
    FramedBand(page, y, y + kRow);
    page.add(Text{QRectF(kLeft + 2, y + 0.5, 40, kRow - 1), QStringLiteral("Összesen:"), bold});
    page.add(Text{QRectF(kColumns[4].x - 20, y + 0.5, kColumns[4].width + 20, kRow - 1),
                  WholeAmountText(total) + QStringLiteral(" Ft"), bold, HAlign::Right});
    y += kRow + 4;
    const QStringList signatures = {QStringLiteral("Kiállító:"),   QStringLiteral("Ellenőr:"),
                                    QStringLiteral("Pénztáros:"),  QStringLiteral("Utalványozó:"),
                                    QStringLiteral("Könyvelő:"),
                                    expense ? QStringLiteral("Átvevő aláirása:") : QStringLiteral("Befizető aláirása:")};
    const double boxWidth = (kRight - kLeft) / 6;
    for (int i = 0; i < signatures.size(); ++i) {
        const double x = kLeft + i * boxWidth;
        page.add(report::Box{QRectF(x, y, boxWidth, 20), kPixelMm, Black, std::nullopt});
        page.add(Text{QRectF(x + 1, y + 1, boxWidth - 2, kRow), signatures[i], Font{QStringLiteral("Arial"), 8}});
        if (i == 2)
            page.add(Text{QRectF(x + 1, y + 8, boxWidth - 2, 10), heading.cashierText,
                          Font{QStringLiteral("Arial"), 8}, HAlign::Left, VAlign::Top, true});
    }
    return doc;
}
