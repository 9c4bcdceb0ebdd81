#include "reports/BalanceNotices.h"

#include "core/books/Codes.h"
#include "core/text/DateText.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/lists/ListColumns.h"
#include "core/report/TextMeasure.h"
#include "reports/EstateReaders.h"
#include "core/platform/InParts.h"
#include "reports/UnitLedgers.h"
#include "register/Ownership.h"
#include "register/PartnerDetails.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace reports {

namespace {

// ---- Page layout, in screen pixels of the designed bands ----

using report::Font;
using report::HAlign;
using report::Page;
using report::PixelsToMm;

constexpr double kLeftMm = 10.0;
constexpr double kWidthMm = 190.0;
constexpr double kTopMm = 10.0;
constexpr double kBottomMm = 287.0;

Font F(double size, bool bold = false)
{
    return Font{QStringLiteral("Arial"), size, bold, false};
}

// The amounts of a notice are written here, digit by digit with the list's thousands
// separator: a run of notices holds hundreds of thousands of them. Beyond a million billion
// the list's own writing takes over.
std::optional<qint64> WholeForints(const Decimal &value)
{
    const Decimal whole = RoundAmount(value);
    static const Decimal kLimit(qint64(1000000000000000));
    if (whole.abs() >= kLimit)
        return std::nullopt;
    return whole.toFiller() / 100;
}

QString WholeForintsText(qint64 number)
{
    quint64 magnitude = number < 0 ? 0 - quint64(number) : quint64(number);
    char16_t text[32];
    qsizetype at = 32;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            text[--at] = kListThousandsSeparator;
        text[--at] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (number < 0)
        text[--at] = u'-';
    return QString(reinterpret_cast<const QChar *>(text + at), 32 - at);
}

// The texts of the history's dates and amounts; the notices' rows fall on the same days and
// repeat the same amounts, so each is written once for a run of notices and shared.
class HistoryTexts {
public:
    QString dateText(const QDate &date)
    {
        QString &text = m_dates[date.toJulianDay()];
        if (text.isNull())
            text = DateText(date);
        return text;
    }
    QString amountText(const Decimal &value)
    {
        const std::optional<qint64> forints = WholeForints(value);
        if (!forints)
            return WholeAmount(value);
        QString &text = m_amounts[*forints];
        if (text.isNull())
            text = WholeForintsText(*forints);
        return text;
    }

private:
    QHash<qint64, QString> m_dates;
    QHash<qint64, QString> m_amounts;
};

// Places bands one under the other and starts a new page when a band does not fit.
class Flow {
public:
    explicit Flow(QList<Page> &pages)
        : m_pages(pages)
    {
    }
    void newPage()
    {
        m_page = &m_pages.emplaceBack();
        m_y = kTopMm;
    }
    // Reserves a band `heightMm` high; returns its top in millimetres.
    double band(double heightMm)
    {
        if (!m_page || (m_y + heightMm > kBottomMm && m_y > kTopMm))
            newPage();
        const double top = m_y;
        m_y += heightMm;
        return top;
    }

    // A text of the page, made in its place: a run of notices holds hundreds of thousands.
    void text(double top, double leftPx, double topPx, double widthPx, double heightPx, const QString &text,
              const Font &font, HAlign align = HAlign::Left, bool wrap = false)
    {
        report::Text &t = std::get<report::Text>(m_page->items.emplaceBack(std::in_place_type<report::Text>));
        t.rect = QRectF(kLeftMm + PixelsToMm(leftPx), top + PixelsToMm(topPx), PixelsToMm(widthPx),
                        PixelsToMm(heightPx));
        t.text = text;
        t.font = font;
        t.align = align;
        t.wordWrap = wrap;
    }
    void line(double y)
    {
        report::Line &l = std::get<report::Line>(m_page->items.emplaceBack(std::in_place_type<report::Line>));
        l.from = QPointF(kLeftMm, y);
        l.to = QPointF(kLeftMm + kWidthMm, y);
    }

private:
    QList<Page> &m_pages;
    Page *m_page = nullptr;
    double m_y = kTopMm;
};

// A wrapped text under the history, with the room it takes.
struct Memo {
    QString text;
    Font font;
    double gapPx = 0;
    double heightMm = 0;
};

// The memos of a notice: the balance sentence, the standard message and the footnotes; a
// part switched off has none and leaves no gap.
QList<Memo> MemosOf(const NoticeTexts &t)
{
    QList<Memo> memos;
    if (!t.sentence.isEmpty())
        memos << Memo{t.sentence.join(QLatin1Char('\n')), F(10, true), 16};
    if (!t.standardMessage.isEmpty())
        memos << Memo{QLatin1Char('\n') + t.standardMessage, F(9), 8};
    if (!t.footnotes.isEmpty())
        memos << Memo{t.footnotes, F(9), 8};
    return memos;
}

// The heights of the wrapped texts of a document, the texts of a font measured by one measure.
// The memos repeat (the standard message, the footnotes, many a balance sentence): each is
// measured once, and the notices share one copy of it.
class TextHeights {
public:
    // The memo's height in a column widthMm wide.
    void measure(Memo &memo, double widthMm)
    {
        Measure &measure = measureOf(memo.font);
        const std::pair<double, QString> key{widthMm, memo.text};
        auto found = measure.memos.constFind(key);
        if (found == measure.memos.cend())
            found = measure.memos.insert(key, measure.measure.heightMm(memo.text, widthMm));
        memo.text = found.key().second;
        memo.heightMm = *found;
    }
    // The height in screen pixels of the text wrapped in a column widthPx wide, at least minPx.
    double px(const QString &text, const Font &font, double widthPx, double minPx)
    {
        return qMax(minPx, measureOf(font).measure.heightMm(text, PixelsToMm(widthPx)) / report::kPixelMm);
    }

private:
    struct Measure {
        explicit Measure(const Font &font)
            : font(font)
            , measure(font)
        {
        }
        Font font;
        report::FontMeasure measure;
        QHash<std::pair<double, QString>, double> memos; // their heights in millimetres, by width and text
    };

    Measure &measureOf(const Font &font)
    {
        for (const std::unique_ptr<Measure> &known : m_measures)
            if (known->font.pointSize == font.pointSize && known->font.bold == font.bold
                && known->font.italic == font.italic && known->font.family == font.family)
                return *known;
        return *m_measures.emplace_back(std::make_unique<Measure>(font));
    }

    std::vector<std::unique_ptr<Measure>> m_measures;
};

constexpr double kFullWidthPx = kWidthMm / report::kPixelMm;

// Sizes of the history table by "print_font_size".
struct HistorySizes {
    double detailBand, field, font, headTop, titleBand;
};
HistorySizes HistorySizesFor(int fontSize)
{
    switch (fontSize) {
    case 1:
        return {16, 15, 8, 1, 20};
    case 0:
        return {12, 11, 6, 1, 16};
    default:
        return {20, 17, 9, 4, 26};
    }
}

struct HistoryColumn {
    double left, width;
    HAlign align;
};
// Dátum, Jogcím, Terhelés, Jóváírás, Egyenleg, Befizető; the title and the payer wrap.
constexpr int kHistoryTitle = 1;
constexpr int kHistoryPayer = 5;
const HistoryColumn kHistoryColumns[] = {{0, 78, HAlign::Left},    {80, 196, HAlign::Left},
                                         {278, 82, HAlign::Right}, {362, 82, HAlign::Right},
                                         {446, 82, HAlign::Right}, {536, 182, HAlign::Left}};

// The widths of the texts of a notice that wrap, in screen pixels: the condominium, the unit's
// line and the items' total take the width of the page, an owner's line the page from its
// indent; the parcel number and the place and date stay left of the address block and of the
// representative, who stand in their column at the right.
constexpr double kParcelWidthPx = 420;
constexpr double kAddressLeftPx = 440;
constexpr double kAddressWidthPx = 278;
constexpr double kOwnerIndentPx = 20;
constexpr double kItemIndentPx = 20;
constexpr double kItemWidthPx = 300;
constexpr double kPlaceWidthPx = 400;

// How tall the wrapping texts of a notice stand, in screen pixels, each at least its designed line.
// Measured before the notices are laid out.
struct NoticeRoom {
    double estate = 20, unitLine = 18, parcel = 18;
    QList<double> address, owners, items;
    double itemsTotal = 20, agent = 18, agentTitle = 18, placeAndDate = 18;
};

NoticeRoom RoomOf(TextHeights &heights, const NoticeTexts &t)
{
    NoticeRoom room;
    room.estate = heights.px(t.estate, F(11, true), kFullWidthPx, 20);
    room.unitLine = heights.px(t.unitLine, F(10), kFullWidthPx, 18);
    room.parcel = heights.px(t.parcel, F(10), kParcelWidthPx, 18);
    for (qsizetype i = 0; i < t.address.size(); ++i)
        room.address << heights.px(t.address[i], F(10, i == 0), kAddressWidthPx, 18);
    for (const QString &owner : t.owners)
        room.owners << heights.px(owner, F(10), kFullWidthPx - kOwnerIndentPx, 18);
    for (const NoticeItem &item : t.itemRows)
        room.items << heights.px(item.name, F(9), kItemWidthPx, 18);
    room.itemsTotal = heights.px(t.itemsTotal, F(10, true), kFullWidthPx, 20);
    room.agent = heights.px(t.agent, F(10), kAddressWidthPx, 18);
    room.agentTitle = heights.px(t.agentTitle, F(10), kAddressWidthPx, 18);
    room.placeAndDate = heights.px(t.placeAndDate, F(10), kPlaceWidthPx, 18);
    return room;
}

// The history's ledger titles and payers that wrap in their columns, with the pixels their rows
// grow by; measured before the notices are laid out. Most histories hold none.
struct HistoryRoom {
    QHash<QString, double> titles, payers;

    double extraPx(const BalanceRow &row) const
    {
        if (titles.isEmpty() && payers.isEmpty())
            return 0;
        return qMax(titles.value(row.title), payers.value(row.partner.trimmed()));
    }
};

void AddHead(Flow &flow, const NoticeTexts &t, const NoticeRoom &room)
{
    // QRBand2: the address block at the right; without it the band is 155 high with the
    // owners' label at 125; without a parcel number both move up by 24.
    double bandPx = t.addressBlock ? 200 : 155;
    double labelTopPx = t.addressBlock ? 172 : 125;
    if (t.parcel.isEmpty()) {
        bandPx -= 24;
        labelTopPx -= 24;
    }
    // A wrapping name or line moves what stands under it down by its further lines, and the band
    // grows by as much.
    const double estateGrowth = room.estate - 20;
    const double lineGrowth = estateGrowth + room.unitLine - 18;
    double blockGrowth = t.parcel.isEmpty() ? 0 : room.parcel - 18;
    double addressGrowth = 0;
    if (t.addressBlock)
        for (qsizetype i = 0; i < t.address.size() && i < room.address.size(); ++i)
            addressGrowth += room.address[i] - 18;
    blockGrowth = qMax(blockGrowth, addressGrowth);
    flow.newPage();
    const double top = flow.band(PixelsToMm(bandPx + lineGrowth + blockGrowth));
    flow.text(top, 0, 4, kFullWidthPx, 26, t.title, F(14, true), HAlign::Center);
    flow.text(top, 0, 40, kFullWidthPx, room.estate, t.estate, F(11, true), HAlign::Left, true);
    flow.text(top, 0, 62 + estateGrowth, kFullWidthPx, room.unitLine, t.unitLine, F(10), HAlign::Left, true);
    if (!t.parcel.isEmpty())
        flow.text(top, 0, 86 + lineGrowth, kParcelWidthPx, room.parcel, t.parcel, F(10), HAlign::Left, true);
    if (t.addressBlock) {
        double y = 90 + lineGrowth;
        for (qsizetype i = 0; i < t.address.size(); ++i) {
            const double height = room.address.value(i, 18);
            flow.text(top, kAddressLeftPx, y, kAddressWidthPx, height, t.address[i], F(10, i == 0), HAlign::Left, true);
            y += height;
        }
    }
    flow.text(top, 0, labelTopPx + lineGrowth + blockGrowth, 200, 20, t.ownersLabel, F(10, true));
    // QRBand3: one line an owner, more when the line wraps.
    for (qsizetype i = 0; i < t.owners.size(); ++i) {
        const double height = room.owners.value(i, 18);
        const double y = flow.band(PixelsToMm(height));
        flow.text(y, kOwnerIndentPx, 0, kFullWidthPx - kOwnerIndentPx, height, t.owners[i], F(10), HAlign::Left, true);
    }
}

void AddItems(Flow &flow, const NoticeTexts &t, const NoticeRoom &room)
{
    if (!t.items)
        return;
    double y = flow.band(PixelsToMm(30));
    flow.text(y, 0, 8, 400, 20, QStringLiteral("Közös költség tételek:"), F(10, true));
    for (qsizetype i = 0; i < t.itemRows.size(); ++i) {
        const NoticeItem &item = t.itemRows[i];
        const double height = room.items.value(i, 18);
        y = flow.band(PixelsToMm(height));
        flow.text(y, kItemIndentPx, 0, kItemWidthPx, height, item.name, F(9), HAlign::Left, true);
        flow.text(y, kItemIndentPx + kItemWidthPx, 0, 100, 18, WholeAmount(item.amount) + QStringLiteral(" Ft"), F(9),
                  HAlign::Right);
    }
    y = flow.band(PixelsToMm(26 + room.itemsTotal - 20));
    flow.text(y, 0, 4, kFullWidthPx, room.itemsTotal, t.itemsTotal, F(10, true), HAlign::Left, true);
}

void AddHistory(Flow &flow, HistoryTexts &texts, const NoticeTexts &t, const QList<BalanceRow> &rows, int fontSize,
                const HistoryRoom &room)
{
    if (!t.history)
        return;
    const HistorySizes s = HistorySizesFor(fontSize);
    const QStringList heads = HistoryHeads();
    double y = flow.band(PixelsToMm(s.titleBand + 6));
    const Font headFont = F(s.font, true);
    for (int c = 0; c < heads.size(); ++c)
        flow.text(y, kHistoryColumns[c].left, s.headTop + 6, kHistoryColumns[c].width, s.field, heads[c], headFont,
                  kHistoryColumns[c].align);
    flow.line(y + PixelsToMm(s.titleBand + 6) - 0.2);
    const Font cellFont = F(s.font);
    const double bandMm = PixelsToMm(s.detailBand);
    for (const BalanceRow &row : rows) {
        // A title or a payer that wraps in its column makes its row taller.
        const double extra = room.extraPx(row);
        y = flow.band(extra > 0 ? PixelsToMm(s.detailBand + extra) : bandMm);
        const QString amount = texts.amountText(row.amount);
        const QString cells[] = {texts.dateText(row.date), row.title,  row.isCredit() ? QString() : amount,
                                 row.isCredit() ? amount : QString(), texts.amountText(row.balance),
                                 row.partner.trimmed()};
        for (int c = 0; c < 6; ++c)
            flow.text(y, kHistoryColumns[c].left, 0, kHistoryColumns[c].width, s.field + extra, cells[c], cellFont,
                      kHistoryColumns[c].align, c == kHistoryTitle || c == kHistoryPayer);
    }
}

// QRBand1: the memos, measured before, the representative and the place and date.
void AddClosing(Flow &flow, const NoticeTexts &t, const QList<Memo> &memos, const NoticeRoom &room)
{
    for (const Memo &memo : memos) {
        const double y = flow.band(memo.heightMm + PixelsToMm(memo.gapPx));
        flow.text(y, 0, memo.gapPx, kFullWidthPx, memo.heightMm / report::kPixelMm + 1, memo.text, memo.font,
                  HAlign::Left, true);
    }
    // The representative's name wraps above the title, the place and date under the memos.
    const double agentGrowth = room.agent - 18;
    const double y = flow.band(PixelsToMm(100 + qMax(agentGrowth + room.agentTitle - 18, room.placeAndDate - 18)));
    flow.text(y, kAddressLeftPx, 30, kAddressWidthPx, room.agent, t.agent, F(10), HAlign::Center, true);
    flow.text(y, kAddressLeftPx, 48 + agentGrowth, kAddressWidthPx, room.agentTitle, t.agentTitle, F(10), HAlign::Center,
              true);
    flow.text(y, 0, 76, kPlaceWidthPx, room.placeAndDate, t.placeAndDate, F(10), HAlign::Left, true);
}

} // namespace

// ---- Notices ----

Decimal UnitNotice::monthlyTotal() const
{
    Decimal sum;
    for (const NoticeItem &item : items)
        sum += item.amount;
    return sum;
}

QString StandardMessage(bool housingCooperative, const QString &webAddress)
{
    QString text = QStringLiteral(
        "Tájékoztatjuk a Tisztelt Tulajdonosokat, hogy a Társasház közös költség egyenlegét és fő gazdálkodási "
        "adatait az interneten, a %1 oldalon is nyomon követhetik. Az adatokhoz "
        "való hozzáféréshez kérjük, regisztráljon az oldalon a Társasház nevének és albetétjének megadásával. "
        "A regisztráció jóváhagyása után lakása egyenlegét ott bármikor megtekintheti.").arg(webAddress.trimmed());
    if (housingCooperative)
        text.replace(QStringLiteral("Társasház"), QStringLiteral("Lakásszövetkezet"));
    return text;
}

QString RepresentativeTitle(bool housingCooperative)
{
    return housingCooperative ? QStringLiteral("Lakásszövetkezeti Elnök") : QStringLiteral("Közös Képviselő");
}

QString WholeAmount(const Decimal &value)
{
    if (const std::optional<qint64> forints = WholeForints(value))
        return WholeForintsText(*forints);
    return WholeAmountText(value);
}

QStringList BalanceSentence(const Decimal &closing, const QDate &to)
{
    const QString start = QStringLiteral("Közös költség egyenlege ") + DateText(to) + QStringLiteral("-i állapot szerint ");
    const QString thanks = QStringLiteral("Köszönjük, hogy határidőn belül rendezte közös költség előírását!");
    const QString amount = WholeAmount(closing.abs());
    if (closing < Decimal(0))
        return {start + amount + QStringLiteral(" Ft tartozást mutat.")};
    if (closing > Decimal(0))
        return {start + amount + QStringLiteral(" Ft túlfizetést mutat."), thanks};
    return {start + QStringLiteral("0 Ft."), thanks};
}

QStringList HistoryHeads()
{
    return {QStringLiteral("Dátum"),    QStringLiteral("Jogcím"),  QStringLiteral("Terhelés"),
            QStringLiteral("Jóváírás"), QStringLiteral("Egyenleg"), QStringLiteral("Befizető")};
}

namespace {

// The texts of a notice, with the standard message the settings ask for written before (a run
// of notices shares one).
NoticeTexts TextsOf(const UnitNotice &notice, const NoticeSettings &settings, const QString &standardMessage)
{
    NoticeTexts t;
    t.estate = settings.estateName;
    t.unitLine = QStringList{notice.name, notice.zip, notice.city, notice.address}.join(QLatin1Char(' '));
    if (!notice.parcel.isEmpty())
        t.parcel = QStringLiteral("Hrsz.: ") + notice.parcel;
    // The address block shows the unit's address under the first owner's name, or the
    // owner's mailing address; an owner without a complete one switches the block off.
    t.addressBlock = true;
    QString name, city = notice.city, street = notice.address, zip = notice.zip;
    if (!notice.owners.isEmpty()) {
        const NoticeOwner &first = notice.owners.first();
        name = first.name;
        if (first.hasMailingAddress) {
            city = first.city;
            street = first.street;
            zip = first.zip;
        } else {
            t.addressBlock = false;
        }
    }
    if (t.addressBlock)
        t.address = {name, city, street, zip};
    t.ownersLabel = notice.owners.size() > 1 ? QStringLiteral("Tulajdonosok:") : QStringLiteral("Tulajdonos:");
    for (const NoticeOwner &owner : notice.owners)
        t.owners << owner.name;
    if (t.owners.isEmpty())
        t.owners << QString();
    t.items = settings.parts.items;
    if (t.items) {
        t.itemRows = notice.items;
        t.itemsTotal = QStringLiteral("Összes havonta fizetendő közös költség: ") + WholeAmount(notice.monthlyTotal())
                       + QStringLiteral(" Ft");
    }
    t.history = settings.parts.history;
    if (settings.parts.sentence)
        t.sentence = BalanceSentence(notice.balance.closing(), notice.balance.to);
    t.standardMessage = standardMessage;
    if (settings.parts.footnotes)
        t.footnotes = settings.footnotes;
    t.agent = settings.agent;
    t.agentTitle = RepresentativeTitle(settings.housingCooperative);
    t.placeAndDate = settings.estateCity + QStringLiteral(", ") + DateText(settings.printDate);
    return t;
}

} // namespace

QString StandardMessageOf(const NoticeSettings &settings)
{
    if (!settings.printStandardMessage || settings.webAddress.trimmed().isEmpty())
        return QString();
    return StandardMessage(settings.housingCooperative, settings.webAddress);
}

NoticeTexts NoticeTextsOf(const UnitNotice &notice, const NoticeSettings &settings)
{
    return TextsOf(notice, settings, StandardMessageOf(settings));
}

report::Document BuildNoticeDocument(const QList<NoticePage> &notices, int fontSize)
{
    report::Document doc;
    doc.title = QStringLiteral("Közös költség egyenleg értesítő");
    const qsizetype count = notices.size();
    // The memos and the texts that wrap are measured first.
    QList<QList<Memo>> memos(count);
    QList<NoticeRoom> rooms(count);
    HistoryRoom history;
    const double widthMm = PixelsToMm(kFullWidthPx);
    const HistorySizes sizes = HistorySizesFor(fontSize);
    const Font cellFont = F(sizes.font);
    TextHeights heights;
    auto measureCell = [&](QHash<QString, double> &wrapping, const QString &text, int column) {
        const double extra = heights.px(text, cellFont, kHistoryColumns[column].width, sizes.field) - sizes.field;
        if (extra > 0)
            wrapping.insert(text, extra);
    };
    for (qsizetype i = 0; i < count; ++i) {
        memos[i] = MemosOf(notices[i].texts);
        for (Memo &memo : memos[i])
            heights.measure(memo, widthMm);
        rooms[i] = RoomOf(heights, notices[i].texts);
        if (notices[i].texts.history) {
            // A notice's rows repeat a few titles and payers: each is looked at once a notice.
            QStringList titles, payers;
            for (const BalanceRow &row : notices[i].rows) {
                if (!titles.contains(row.title)) {
                    titles << row.title;
                    measureCell(history.titles, row.title, kHistoryTitle);
                }
                if (!payers.contains(row.partner)) {
                    payers << row.partner;
                    measureCell(history.payers, row.partner.trimmed(), kHistoryPayer);
                }
            }
        }
    }
    // Every notice starts a page of its own, so runs of them are laid out side by side, and
    // their pages joined in order.
    std::vector<QList<Page>> pagesOf(static_cast<size_t>(count));
    InParts(count, [&](qsizetype first, qsizetype last) {
        HistoryTexts texts;
        for (qsizetype i = first; i < last; ++i) {
            Flow flow(pagesOf[size_t(i)]);
            const NoticeRoom &room = std::as_const(rooms)[i];
            AddHead(flow, notices[i].texts, room);
            AddItems(flow, notices[i].texts, room);
            AddHistory(flow, texts, notices[i].texts, notices[i].rows, fontSize, history);
            AddClosing(flow, notices[i].texts, std::as_const(memos)[i], room);
        }
    });
    qsizetype pageCount = 0;
    for (const QList<Page> &pages : pagesOf)
        pageCount += pages.size();
    doc.pages.reserve(pageCount);
    for (QList<Page> &pages : pagesOf)
        doc.pages.append(std::move(pages));
    return doc;
}

report::Document BuildNotices(const QList<UnitNotice> &notices, const NoticeSettings &settings)
{
    const QString standardMessage = StandardMessageOf(settings);
    // The notices' texts do not depend on each other: runs of them are written side by side.
    QList<NoticePage> pages(notices.size());
    NoticePage *const written = pages.data();
    InParts(notices.size(), [&](qsizetype first, qsizetype last) {
        for (qsizetype i = first; i < last; ++i)
            written[i] = NoticePage{TextsOf(notices[i], settings, standardMessage), notices[i].balance.rows};
    });
    return BuildNoticeDocument(pages, settings.fontSize);
}

namespace {

// What the notices show of the units that are not deleted besides their balances: names,
// addresses, the items of the obligation period running on `to` and the owners on `to`, by
// unit identifier.
QHash<qint64, UnitNotice> ReadNoticeHeads(const QSqlDatabase &estate, const QDate &to)
{
    QHash<qint64, UnitNotice> byUnit;
    db::RowReader units(db::Exec(estate, QStringLiteral("SELECT albetet_id, albetet_nev, albetet_irsz, albetet_varos, "
                                                        "albetet_cim, albetet_hrsz FROM albetetek "
                                                        "WHERE albetet_torolve IS NULL")));
    while (units.next()) {
        UnitNotice n;
        n.unitId = units.integer("albetet_id");
        n.name = db::TextOrEmpty(units.value("albetet_nev"));
        n.zip = db::TextOrEmpty(units.value("albetet_irsz"));
        n.city = db::TextOrEmpty(units.value("albetet_varos"));
        n.address = db::TextOrEmpty(units.value("albetet_cim"));
        n.parcel = db::TextOrEmpty(units.value("albetet_hrsz"));
        byUnit.insert(n.unitId, std::move(n));
    }
    for (const CommonCostItemRow &item : CommonCostItemRowsOf(estate, to)) {
        const auto unit = byUnit.find(item.unitId);
        if (unit != byUnit.end())
            unit->items << NoticeItem{item.name, item.amount};
    }
    QList<ownership::UnitOwner> owners = ownership::OwnersOn(estate, to);
    std::stable_sort(owners.begin(), owners.end(), [](const ownership::UnitOwner &a, const ownership::UnitOwner &b) {
        return a.linkId < b.linkId;
    });
    const QHash<qint64, QList<MailingAddress>> addresses = DefaultMailingAddresses(estate);
    const QList<MailingAddress> none{MailingAddress{}};
    for (const ownership::UnitOwner &owner : owners) {
        const auto unit = byUnit.find(owner.unitId);
        if (unit == byUnit.end() || !owner.partnerFound || owner.ownerShare.signum() <= 0)
            continue;
        const auto found = addresses.constFind(owner.partnerId);
        for (const MailingAddress &address : found != addresses.cend() ? *found : none) {
            // A mailing address lacking its postcode, city or street would print as blank lines.
            const bool complete = !address.zip.trimmed().isEmpty() && !address.city.trimmed().isEmpty()
                                  && !address.street.trimmed().isEmpty();
            unit->owners << NoticeOwner{owner.partnerName, complete, address.zip, address.city, address.street};
        }
    }
    return byUnit;
}

} // namespace

QList<UnitNotice> LoadUnitNotices(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                                  const QDate &to, std::optional<qint64> unitId, const RunProgress &progress)
{
    // The units' names, items and owners come on a connection of their own while this one
    // reads the ledgers and the balances are computed.
    auto heads = db::ReadAlongside(estate, [to](const QSqlDatabase &aside) { return ReadNoticeHeads(aside, to); });
    QList<UnitBalance> balances = RunLiveBalances(estate, settings, from, to, unitId, progress);
    StartPhase(progress, kPhaseMerge);
    QHash<qint64, UnitNotice> byUnit = heads.get();
    QList<UnitNotice> notices;
    notices.reserve(balances.size());
    for (UnitBalance &balance : balances) {
        UnitNotice n = byUnit.take(balance.unitId);
        n.balance = std::move(balance);
        notices << std::move(n);
    }
    PhaseRows(progress, notices.size());
    return notices;
}

// ---- Summary of balances ----

QList<TsGridColProp> SummaryColumns()
{
    QList<TsGridColProp> columns = {
        TextColumn(QStringLiteral("albetet_nev"), QStringLiteral("Albetét"), 18),
        TextColumn(QStringLiteral("tulaj"), QStringLiteral("Tulajdonosok, közös költség fizetők"), 72),
        NumberColumn(QStringLiteral("nyito_egyenleg"), QStringLiteral("Nyitó egyenleg"), 18),
        NumberColumn(QStringLiteral("osszes_terheles"), QStringLiteral("Összes terhelés"), 18),
        NumberColumn(QStringLiteral("osszes_jovairas"), QStringLiteral("Összes jóváírás"), 18),
        NumberColumn(QStringLiteral("egyenleg"), QStringLiteral("Egyenleg"), 18)};
    // A zero is a balance like any other: printed and exported as 0, as the screen shows it.
    for (TsGridColProp &column : columns)
        column.ShowZero = column.ShowZeroInSum = column.isNumber();
    return columns;
}

QString SummaryHeaderLine(const QDate &from, const QDate &to)
{
    if (DateText(from) > QStringLiteral("2010.01.01"))
        return QStringLiteral("Időszak: ") + DateText(from) + QLatin1Char('-') + DateText(to);
    return QStringLiteral("Dátum: ") + DateText(to);
}

void AppendSummary(ListTable &list, const QList<SummaryLine> &lines)
{
    auto amount = [](const Decimal &d) { return QVariant::fromValue(d); };
    UnitSummary all;
    Decimal openingPositive, openingOther, closingPositive, closingOther;
    for (const SummaryLine &line : lines) {
        const int row = list.Append();
        list.SetValue(row, QStringLiteral("albetet_nev"), line.unitName);
        list.SetValue(row, QStringLiteral("tulaj"), line.owners);
        list.SetValue(row, QStringLiteral("nyito_egyenleg"), amount(line.sums.opening));
        list.SetValue(row, QStringLiteral("osszes_terheles"), amount(line.sums.charges));
        list.SetValue(row, QStringLiteral("osszes_jovairas"), amount(line.sums.credits));
        list.SetValue(row, QStringLiteral("egyenleg"), amount(line.sums.closing));
        list.SetProp(row, QStringLiteral("BottLine"));
        all.opening += line.sums.opening;
        all.charges += line.sums.charges;
        all.credits += line.sums.credits;
        all.closing += line.sums.closing;
        (line.sums.opening > Decimal(0) ? openingPositive : openingOther) += line.sums.opening;
        (line.sums.closing > Decimal(0) ? closingPositive : closingOther) += line.sums.closing;
    }
    auto closingRow = [&](const QString &text, const Decimal &opening, const std::optional<Decimal> &charges,
                          const std::optional<Decimal> &credits, const Decimal &closing) {
        const int row = list.Append();
        list.SetValue(row, QStringLiteral("albetet_nev"), text);
        list.SetValue(row, QStringLiteral("nyito_egyenleg"), amount(opening));
        if (charges)
            list.SetValue(row, QStringLiteral("osszes_terheles"), amount(*charges));
        if (credits)
            list.SetValue(row, QStringLiteral("osszes_jovairas"), amount(*credits));
        list.SetValue(row, QStringLiteral("egyenleg"), amount(closing));
        list.SetProp(row, QStringLiteral("fsBold"));
    };
    closingRow(QStringLiteral("Összes hátralék"), openingOther, std::nullopt, std::nullopt, closingOther);
    closingRow(QStringLiteral("Összes túlfizetés"), openingPositive, std::nullopt, std::nullopt, closingPositive);
    closingRow(QStringLiteral("Összesen"), all.opening, all.charges, all.credits, all.closing);
}

QList<SummaryLine> LoadSummary(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                               const QDate &to, std::optional<qint64> unitId, const RunProgress &progress)
{
    // The owners' texts come on a connection of their own while this one reads the ledgers and
    // the sums are computed.
    auto ownersAside = db::ReadAlongside(estate, [to](const QSqlDatabase &aside) { return SummaryOwnersOn(aside, to); });
    const QList<UnitSummaryLine> sums = LiveUnitSummaries(estate, settings, from, to, unitId, progress);
    StartPhase(progress, kPhaseMerge);
    const QHash<qint64, QString> owners = ownersAside.get();
    QList<SummaryLine> lines;
    lines.reserve(sums.size());
    for (const UnitSummaryLine &unit : sums)
        lines << SummaryLine{unit.unitName, owners.value(unit.unitId), unit.sums};
    PhaseRows(progress, lines.size());
    return lines;
}

} // namespace reports
