#include "core/ui/WindowStyle.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>

namespace {

// The accented capitals of the language the program speaks.
const QString kAccentedCapitals = QStringLiteral("ÁÉÍÓÖŐÚÜŰ");

// The room a label got from the style in its contents margins, kept so that a new font or
// another style replaces it.
const char *const kGivenRoom = "omnarAccentRoom";

class AccentRoomStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type == CT_ItemViewItem) {
            // A row's text is centred in the row: room above it and the same below.
            const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
            if (item && (item->features & QStyleOptionViewItem::HasDisplay))
                size.rheight() += 2 * AccentRoom(item->fontMetrics);
        }
        return size;
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        if (element != CE_ItemViewItem || !item || !(item->features & QStyleOptionViewItem::WrapText)
            || item->text.isEmpty()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // A text wrapped to more lines than its row holds would stand centred above the row's
        // top, its first line's accents cut off: the row shows the lines that fit instead.
        QStyleOptionViewItem fitted(*item);
        const QRect textRect = subElementRect(SE_ItemViewItemText, item, widget);
        const int margin = pixelMetric(PM_FocusFrameHMargin, item, widget) + 1;
        fitted.text = FittedCellText(item->text, item->font, textRect.width() - 2 * margin, textRect.height());
        QProxyStyle::drawControl(element, &fitted, painter, widget);
    }

    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            GiveRoom(label, RoomFor(label));
            label->installEventFilter(this);
        }
    }
    using QProxyStyle::polish;

    void unpolish(QWidget *widget) override
    {
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            label->removeEventFilter(this);
            GiveRoom(label, 0);
        }
        QProxyStyle::unpolish(widget);
    }
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            if (auto *label = qobject_cast<QLabel *>(watched))
                GiveRoom(label, RoomFor(label));
        return QProxyStyle::eventFilter(watched, event);
    }

private:
    // The room a label needs above and below its text; a picture that fills its label keeps
    // the whole label.
    static int RoomFor(const QLabel *label)
    {
        return label->hasScaledContents() ? 0 : AccentRoom(label->fontMetrics());
    }

    // Gives a label that room through its contents margins, which its size hints include.
    static void GiveRoom(QLabel *label, int room)
    {
        const int given = label->property(kGivenRoom).toInt();
        if (room == given)
            return;
        QMargins margins = label->contentsMargins();
        margins.setTop(std::max(0, margins.top() - given + room));
        margins.setBottom(std::max(0, margins.bottom() - given + room));
        label->setContentsMargins(margins);
        label->setProperty(kGivenRoom, room);
    }
};

} // namespace

int AccentRoom(const QFontMetrics &metrics)
{
    return std::max(0, -metrics.tightBoundingRect(kAccentedCapitals).top() - metrics.ascent());
}

QString FittedCellText(const QString &text, const QFont &font, int width, int height)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QTextLine> lines;
    qreal total = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        total += line.height();
        lines << line;
    }
    layout.endLayout();
    if (lines.isEmpty())
        return text;
    const QFontMetrics metrics(font);
    const qreal room = height - 2 * AccentRoom(metrics);
    if (total <= room)
        return text;
    int fitting = 0;
    for (qreal used = 0; fitting < lines.size() && used + lines[fitting].height() <= room; ++fitting)
        used += lines[fitting].height();
    fitting = std::max(fitting, 1);
    QStringList kept;
    for (int i = 0; i < fitting; ++i)
        kept << shown.mid(lines[i].textStart(), lines[i].textLength()).trimmed();
    // The last line shown tells that more follows.
    const QString rest = shown.mid(lines[fitting - 1].textStart()).simplified();
    kept.last() = metrics.elidedText(rest, Qt::ElideRight, std::max(width, 1));
    return kept.join(QLatin1Char('\n'));
}

void InstallWindowStyle()
{
    if (dynamic_cast<AccentRoomStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new AccentRoomStyle(QApplication::style()->name()));
}
