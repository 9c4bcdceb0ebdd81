#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

// A printed document as data: pages of positioned texts, lines and boxes. Reports build
// it without any window; one renderer draws it for the preview, the printer or a PDF.
// Positions and sizes are millimetres from the page's top-left corner; fonts in points.
namespace report {

// 0xRRGGBB.
using Rgb = quint32;
inline constexpr Rgb Black = 0x000000;
inline constexpr Rgb White = 0xFFFFFF;
inline constexpr Rgb Red = 0xFF0000;
inline constexpr Rgb Silver = 0xC0C0C0;

// The width of one screen pixel (1/96 inch), the unit most report layouts are drawn in.
inline constexpr double kPixelMm = 25.4 / 96.0;
inline constexpr double PixelsToMm(double pixels) { return pixels * kPixelMm; }

enum class Orientation { Portrait, Landscape };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct Font {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
};

// A text in its rectangle; what falls outside the rectangle is cut off when clip is set.
struct Text {
    QRectF rect;
    QString text;
    Font font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wordWrap = false;
    bool clip = true;
    Rgb color = Black;
};

struct Line {
    QPointF from;
    QPointF to;
    double width = kPixelMm;
    Rgb color = Black;
};

// A rectangle, framed (frameWidth above 0) and/or filled.
struct Box {
    QRectF rect;
    double frameWidth = kPixelMm;
    Rgb frameColor = Black;
    std::optional<Rgb> fill;
};

using Item = std::variant<Text, Line, Box>;

} // namespace report
// Nothing in an item points into itself: a page's growing list of them moves them as a block
// (a run of notices holds hundreds of thousands).
Q_DECLARE_TYPEINFO(report::Item, Q_RELOCATABLE_TYPE);
namespace report {

// Items are drawn in their order, later ones over earlier ones.
struct Page {
    QList<Item> items;

    void add(const Item &item) { items.append(item); }
    // The texts of the page in drawing order.
    QStringList texts() const;
};

struct Document {
    QString title;                    // the print job's name
    QSizeF paperMm{210.0, 297.0};     // the sheet held upright (A4)
    Orientation orientation = Orientation::Portrait;
    QList<Page> pages;
    // The same report laid out for another sheet (held upright) turned to another orientation, by
    // the code that made it; nothing where it cannot be laid out for that page. Empty for a report
    // that prints only on its own page.
    std::function<std::optional<Document>(const QSizeF &paperMm, Orientation orientation)> layOutFor;

    // The page as it is laid out: paperMm, turned for landscape.
    QSizeF pageSizeMm() const
    {
        return orientation == Orientation::Portrait ? paperMm : paperMm.transposed();
    }
    Page &addPage()
    {
        pages.append(Page());
        return pages.last();
    }
    // Whether every item lies on the page, none past its edges nor turned inside out.
    bool fitsItsPage() const;
};

inline QStringList Page::texts() const
{
    QStringList result;
    for (const Item &item : items) {
        if (const Text *text = std::get_if<Text>(&item))
            result.append(text->text);
    }
    return result;
}

inline bool Document::fitsItsPage() const
{
    // A hundredth of a millimetre for the rounding of positions computed in pixels.
    constexpr double kSlack = 0.01;
    const QSizeF size = pageSizeMm();
    auto onPage = [&size](const QPointF &point) {
        return point.x() >= -kSlack && point.y() >= -kSlack && point.x() <= size.width() + kSlack
               && point.y() <= size.height() + kSlack;
    };
    auto inside = [&onPage](const QRectF &rect) {
        return rect.width() >= 0 && rect.height() >= 0 && onPage(rect.topLeft()) && onPage(rect.bottomRight());
    };
    for (const Page &page : pages) {
        for (const Item &item : page.items) {
            const bool fits = std::visit(
                [&](const auto &element) {
                    using T = std::decay_t<decltype(element)>;
                    if constexpr (std::is_same_v<T, Line>)
                        return onPage(element.from) && onPage(element.to);
                    else
                        return inside(element.rect);
                },
                item);
            if (!fits)
                return false;
        }
    }
    return true;
}

} // namespace report
