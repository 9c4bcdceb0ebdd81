#include "core/ui/WindowParts.h"

#include "core/ui/WindowContext.h"
#include "core/ui/frmMain.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QLayout>
#include <QEvent>
#include <QKeyEvent>

QPushButton *MakeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QTableView *MakeRowGrid(QWidget *parent, const char *name, QAbstractItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

QLineEdit *MakeEdit(QWidget *parent, const char *name, bool readOnly)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    return edit;
}

namespace {

// Three groups of eight digits, each digit may be left out; the dashes are not typed.
const QString kAccountMask = QStringLiteral("00000000-00000000-00000000;_");
constexpr qsizetype kAccountMaskDigits = 24;

bool FitsAccountMask(const QString &account)
{
    if (account.size() > kAccountMaskDigits)
        return false;
    for (const QChar c : account)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

void SetAccountMask(QLineEdit *box)
{
    box->setInputMask(kAccountMask);
}

void ShowAccount(QLineEdit *box, const QString &account)
{
    if (!FitsAccountMask(account)) {
        box->setInputMask(QString());
        box->setText(account);
        return;
    }
    QStringList groups;
    for (qsizetype i = 0; i < account.size(); i += 8)
        groups << account.mid(i, 8);
    SetAccountMask(box);
    box->setText(groups.join(QLatin1Char('-')));
}

QString AccountOf(const QLineEdit *box)
{
    if (box->inputMask().isEmpty())
        return box->text();
    QString digits = box->text();
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char(' '));
    return digits;
}

QDateEdit *MakeDateBox(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    edit->setCalendarPopup(true);
    return edit;
}

QLineEdit *MakeNumberBox(QWidget *parent, const char *name, int decimals)
{
    auto *edit = MakeEdit(parent, name);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QString fraction = decimals > 0 ? QStringLiteral("([.,]\\d{0,%1})?").arg(decimals) : QString();
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?\\d{0,15}") + fraction + QStringLiteral("$")), edit));
    return edit;
}

std::optional<Decimal> NumberBoxValue(const QLineEdit *box)
{
    QString text = box->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(text);
}

QLabel *MakeLabel(QWidget *parent, const char *caption, const char *name)
{
    auto *label = new QLabel(QString::fromUtf8(caption), parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

void AttachTypeAhead(QLineEdit *box, QTableView *grid, std::function<int()> column, Qt::CaseSensitivity sensitivity,
                     std::function<void()> selected)
{
    QObject::connect(box, &QLineEdit::textChanged, grid, [grid, column = std::move(column), sensitivity,
                                                          selected = std::move(selected)](const QString &text) {
        if (text.isEmpty())
            return;
        const QAbstractItemModel *model = grid->model();
        const int c = column();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            if (index.data().toString().startsWith(text, sensitivity)) {
                grid->selectRow(r);
                grid->scrollTo(index);
                if (selected)
                    selected();
                return;
            }
        }
    });
}

namespace {

// Hands the events of one widget to a function, which returns true for those it has handled.
class EventHook : public QObject {
public:
    EventHook(QWidget *widget, std::function<bool(QEvent *)> handle)
        : QObject(widget), m_handle(std::move(handle))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return watched == parent() && m_handle(event);
    }

private:
    std::function<bool(QEvent *)> m_handle;
};

} // namespace

void AttachCopyPaste(QWidget *widget, std::function<void()> copy, std::function<void()> paste)
{
    new EventHook(widget, [copy = std::move(copy), paste = std::move(paste)](QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy)) {
            copy();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            paste();
            return true;
        }
        return false;
    });
}

void CallOnFirstShow(QWidget *window, std::function<void()> formShow)
{
    new EventHook(window, [formShow = std::move(formShow), shown = false](QEvent *event) mutable {
        if (event->type() == QEvent::Show && !event->spontaneous() && !shown) {
            shown = true;
            formShow();
        }
        return false;
    });
}

void CallOnFocusOut(QWidget *widget, std::function<void()> done)
{
    new EventHook(widget, [done = std::move(done)](QEvent *event) {
        if (event->type() == QEvent::FocusOut)
            done();
        return false;
    });
}

namespace {

// Room for the frame the desktop puts around a window while it is not known yet: a title
// bar and borders.
constexpr QSize kAssumedFrame{16, 40};

// The frame around a window: its own once it has been on the screen, else the main
// window's, else kAssumedFrame.
QSize FrameExtra(const QWidget *window)
{
    for (const QWidget *known : {window, static_cast<const QWidget *>(frmMain)}) {
        if (!known || !known->isVisible())
            continue;
        const QSize extra = known->frameGeometry().size() - known->size();
        if (extra.height() > 0)
            return extra;
    }
    return kAssumedFrame;
}

// The available area of the screen a window opens on: its owner's, else the main window's.
QRect AvailableArea(const QWidget *window)
{
    const QWidget *over = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!over || over == window)
        over = frmMain;
    const QScreen *screen = over && over != window ? over->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Places a window over the main window (over its parent window when it has one), inside the
// screen's available area with its frame.
void PlaceWindow(QWidget *window)
{
    QWidget *over = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!over || over == window || !over->isVisible())
        over = frmMain;
    if (over && (over == window || !over->isVisible()))
        over = nullptr;
    const QRect available = AvailableArea(window);
    QRect area = over ? over->frameGeometry() : QRect();
    if (area.isEmpty())
        area = available;
    if (area.isEmpty())
        return;
    // A window's position is that of its frame.
    QRect placed(QPoint(0, 0), window->size() + FrameExtra(window));
    placed.moveCenter(area.center());
    if (!available.isEmpty()) {
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        placed.moveLeft(std::max(placed.left(), available.left()));
        placed.moveTop(std::max(placed.top(), available.top()));
    }
    window->move(placed.topLeft());
}

// The name of a window's placing helper, and the property a window carries once it has been
// placed on its first show: from then on it stands where the user puts it.
const char *const kPlaceOnShowName = "omnarPlaceOnShow";
const char *const kPlacedProperty = "omnarPlaced";

bool IsPlaced(const QWidget *window)
{
    return window->property(kPlacedProperty).toBool();
}

// Places its window again when it is first shown: a dialog made in its owner's constructor
// does not know yet where its owner will stand.
class PlaceOnShow : public QObject {
public:
    explicit PlaceOnShow(QWidget *window)
        : QObject(window)
    {
        setObjectName(QString::fromLatin1(kPlaceOnShowName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            auto *window = static_cast<QWidget *>(watched);
            if (!IsPlaced(window) && !window->isMaximized() && !window->isFullScreen())
                PlaceWindow(window);
            window->setProperty(kPlacedProperty, true);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

// Moves a window that has been placed back inside the screen's available area when its new
// size would take it past an edge; otherwise it stays where it stands.
void KeepInsideScreen(QWidget *window)
{
    const QRect available = AvailableArea(window);
    if (available.isEmpty())
        return;
    QRect frame(window->pos(), window->size() + FrameExtra(window));
    if (available.contains(frame))
        return;
    frame.moveRight(std::min(frame.right(), available.right()));
    frame.moveBottom(std::min(frame.bottom(), available.bottom()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
    window->move(frame.topLeft());
}

// Makes a window that has an owner a window of its owner: the desktop keeps it above the
// owner, also above a maximised one, and minimises it with the owner. Desktops keep only
// dialogs above their owners, so the window becomes a dialog with a main window's buttons.
void KeepAboveOwner(QWidget *window)
{
    if (!window->parentWidget() || window->windowType() != Qt::Window)
        return;
    Qt::WindowFlags flags = (window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog;
    if (!(flags & Qt::FramelessWindowHint))
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    const bool shown = window->isVisible();
    window->setWindowFlags(flags);
    if (shown)
        window->show();
}

// The largest default size of a window: kLargestWindowSize, and with its frame within the
// screen's available area.
QSize LargestWindowSize(const QWidget *window)
{
    const QRect available = AvailableArea(window);
    if (available.isEmpty())
        return kLargestWindowSize;
    return kLargestWindowSize.boundedTo(available.size() - FrameExtra(window));
}

} // namespace

void FitWindow(QWidget *window, QSize wanted)
{
    KeepAboveOwner(window);
    // The style's measures (the room labels get for accents) count in the size.
    window->ensurePolished();
    // Never below what the window's controls need, never above the small screen.
    if (!wanted.isValid() || wanted.isEmpty())
        wanted = window->size();
    window->resize(wanted.expandedTo(window->minimumSizeHint()).boundedTo(LargestWindowSize(window)));
    // A window placed once stands where the user put it, hidden and shown again or not.
    if (IsPlaced(window)) {
        KeepInsideScreen(window);
        return;
    }
    PlaceWindow(window);
    if (window->isVisible())
        window->setProperty(kPlacedProperty, true);
    else if (!window->findChild<QObject *>(QString::fromLatin1(kPlaceOnShowName), Qt::FindDirectChildrenOnly))
        new PlaceOnShow(window);
}

void SetColumnWidths(QTableView *grid, const QList<int> &widths)
{
    // The texts of the first rows (a long list is judged by its first thousand) in the
    // grid's font, or the row's own font, with the cell's margins; a long text (a note)
    // widens its column to kWidestText at most.
    constexpr int kRowsJudged = 1000;
    constexpr int kCellMargins = 12;
    constexpr int kWidestText = 400;
    const QAbstractItemModel *model = grid->model();
    const QHeaderView *header = grid->horizontalHeader();
    const int columns = model ? model->columnCount() : 0;
    const int rows = model ? std::min(model->rowCount(), kRowsJudged) : 0;
    const QFontMetrics gridFont(grid->font());
    for (int c = 0; c < columns && c < widths.size(); ++c) {
        int width = std::max(widths[c], header->sectionSizeHint(c));
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant font = index.data(Qt::FontRole);
            const int advance = font.isValid() ? QFontMetrics(font.value<QFont>()).horizontalAdvance(text)
                                               : gridFont.horizontalAdvance(text);
            width = std::max(width, std::min(advance + kCellMargins, std::max(widths[c], kWidestText)));
        }
        grid->setColumnWidth(c, width);
    }
}

int GridWindowWidth(QWidget *window, const QTableView *grid)
{
    // A stretched last column needs no more than its caption.
    int width = 0, last = -1;
    const QHeaderView *header = grid->horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c)) {
            width += header->sectionSize(c);
            last = c;
        }
    if (last >= 0 && header->stretchLastSection())
        width += header->sectionSizeHint(last) - header->sectionSize(last);
    if (!grid->verticalHeader()->isHidden())
        width += grid->verticalHeader()->sizeHint().width();
    // The grid's frame and a vertical scroll bar, which a grid with many rows shows.
    width += 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    // What stands beside the grid in the window: its layout's margins and the controls at its sides.
    // Laid out at the window's present size first: a window not shown yet has not placed them.
    int beside = 0;
    if (QLayout *layout = window->layout()) {
        layout->invalidate();
        layout->activate();
        beside = window->width() - grid->width();
    }
    return width + beside;
}

void FitWindowToGrid(QWidget *window, const QTableView *grid, int least)
{
    if (window->isMaximized() || window->isFullScreen())
        return;
    const QSize wanted(std::max(least, GridWindowWidth(window, grid)), window->height());
    if (!window->isVisible()) {
        FitWindow(window, wanted);
        return;
    }
    // A window on the screen keeps its centre as far as the screen lets it.
    const QSize size = wanted.expandedTo(window->minimumSizeHint()).boundedTo(LargestWindowSize(window));
    if (size == window->size())
        return;
    const QSize frameExtra = window->frameGeometry().size() - window->size();
    QRect frame = window->frameGeometry();
    window->resize(size);
    if (const QScreen *screen = window->screen()) {
        const QRect available = screen->availableGeometry();
        const QPoint centre = frame.center();
        frame.setSize(window->size() + frameExtra);
        frame.moveCenter(centre);
        if (frame.right() > available.right())
            frame.moveRight(available.right());
        if (frame.left() < available.left())
            frame.moveLeft(available.left());
        window->move(frame.topLeft());
    }
}
