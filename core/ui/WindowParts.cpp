#include "core/ui/WindowParts.h"

#include "core/text/StorableText.h"
#include "core/ui/WindowContext.h"
#include "core/ui/WindowPlacement.h"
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
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWindow>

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

// The limit of an edit box in characters. It cuts what was put in just before the cursor (the
// tail of a paste, the typed character), so that the text after the cursor stays. When nothing
// of an edit fits, the edit is refused, and the box takes back its text with its undo history;
// a text set from the program cannot be taken back, so it is cut.
class CharacterLimit : public QValidator {
public:
    CharacterLimit(QLineEdit *box, int characters)
        : QValidator(box), m_box(box), m_characters(characters), m_own(box->validator()), m_shown(box->text())
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { m_shown = text; });
    }

    State validate(QString &input, int &pos) const override
    {
        if (CharacterCount(input) > m_characters) {
            const QString after = input.mid(pos);
            const qsizetype room = m_characters - CharacterCount(after);
            QString kept = CutToWidth(input, m_characters);
            qsizetype cursor = kept.size();
            if (room >= 0) {
                const QString before = CutToWidth(input.left(pos), room);
                kept = before + after;
                cursor = before.size();
            }
            // An edit of the user that adds nothing is taken back by the box itself.
            if (kept == m_shown && m_box->isUndoAvailable())
                return Invalid;
            input = std::move(kept);
            pos = static_cast<int>(cursor);
        }
        return m_own ? m_own->validate(input, pos) : Acceptable;
    }

    void fixup(QString &input) const override
    {
        if (m_own)
            m_own->fixup(input);
    }

private:
    QLineEdit *m_box;
    int m_characters;
    QPointer<const QValidator> m_own;
    QString m_shown; // the text the box shows, before the edit in hand
};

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

void SetMaxCharacters(QLineEdit *box, int characters)
{
    box->setValidator(new CharacterLimit(box, characters));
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

// Room for the frame the desktop puts around a window while no window's frame is known yet: a
// title bar and borders.
constexpr QMargins kAssumedFrame{8, 32, 8, 8};

// The frame the desktop has put around a window on the screen; nothing while the window is not
// on the screen or not framed yet.
std::optional<QMargins> ShownFrame(const QWidget *window)
{
    if (!window || !window->isVisible() || !window->windowHandle())
        return std::nullopt;
    // Framing, a desktop may show the window in a frame not sized yet, which gives negative sides.
    const QMargins frame = window->windowHandle()->frameMargins();
    if (frame.isNull() || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return std::nullopt;
    return frame;
}

// The window a window opens over: its owner's window, else the main window, when on the screen.
const QWidget *OwnerOf(const QWidget *window)
{
    const QWidget *over = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!over || over == window || !over->isVisible())
        over = frmMain;
    if (!over || over == window || !over->isVisible())
        return nullptr;
    return over;
}

// The frame around a window: its own once the desktop has framed it; before that as its
// owner's or the main window's, which the same desktop frames alike, else kAssumedFrame.
QMargins FrameOf(const QWidget *window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    for (const QWidget *known : {window, OwnerOf(window), static_cast<const QWidget *>(frmMain)})
        if (const std::optional<QMargins> frame = ShownFrame(known))
            return *frame;
    return kAssumedFrame;
}

// The available area of the screen a window opens on: its owner's.
QRect AvailableArea(const QWidget *window)
{
    const QWidget *over = OwnerOf(window);
    const QScreen *screen = over ? over->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The name of a window's placer.
const char *const kPlacerName = "omnarWindowPlacer";

// How long a window shown stays still before its place counts as settled: while the desktop
// frames and maps it, it tells passing frames and positions of its own.
constexpr int kSettleMs = 250;

// Keeps a window placed by PlacedGeometry(), its frame inside the screen's available area. Each
// time it is shown (hidden and shown again included, restored from minimised not), the window
// stands over its owner as the owner stands then, also when it sizes itself before it has
// settled; from then on, while it is shown, it keeps the top-left corner of its frame where it
// stands, or where the user puts it, when it sizes itself or gets another frame, and is only
// brought back inside the screen. The desktop tells a window's frame only after it has framed
// the window on the screen: until then the frame is taken as FrameOf() says, and the window is
// placed again by the frame the desktop tells. While the desktop frames and maps a shown window
// it moves the window on its own; only once that has settled does a move by the window system
// count as the user's.
class WindowPlacer : public QObject {
public:
    static WindowPlacer *of(QWidget *window)
    {
        if (auto *placer = dynamic_cast<WindowPlacer *>(
                window->findChild<QObject *>(QString::fromLatin1(kPlacerName), Qt::FindDirectChildrenOnly)))
            return placer;
        return new WindowPlacer(window);
    }

    void place()
    {
        QWidget *window = this->window();
        if (window->isMaximized() || window->isFullScreen() || window->isMinimized())
            return;
        if (!m_settling.isActive())
            noteUserMove();
        WindowPlacing placing;
        placing.available = AvailableArea(window);
        placing.frame = FrameOf(window);
        if (const QWidget *owner = OwnerOf(window)) {
            const QMargins ownerFrame = FrameOf(owner);
            placing.owner = owner->geometry().marginsAdded(ownerFrame);
            placing.ownerTitle = ownerFrame.top();
        }
        placing.size = window->size();
        placing.kept = m_kept;
        const QRect geometry = PlacedGeometry(placing);
        m_frameTaken = placing.frame;
        m_placedAt = geometry.topLeft();
        m_framePlacedAt = geometry.marginsAdded(placing.frame).topLeft();
        // Set even where it stands already: a position given by move() is that of the frame, which
        // a window not framed yet takes for its own area's.
        const QScopedValueRollback<bool> placingNow(m_placing, true);
        window->setGeometry(geometry);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWidget *window = this->window();
        if (watched != window) {
            // The window's native window, framed and mapped by the desktop.
            if (watched == window->windowHandle()
                && (event->type() == QEvent::Expose || event->type() == QEvent::Move || event->type() == QEvent::Resize))
                frameMayHaveChanged();
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
            // Restored from minimised, a window stays where it stood (the window system shows it).
            if (event->spontaneous())
                break;
            // Opened again, it stands over its owner as the owner stands now: where it stood
            // before, or where the user put it, may lie far from the owner moved meanwhile.
            m_kept.reset();
            m_placedAt.reset();
            place();
            m_settling.start();
            if (QWindow *native = window->windowHandle())
                native->installEventFilter(this);
            break;
        case QEvent::Hide:
            if (!event->spontaneous())
                m_settling.stop();
            break;
        case QEvent::Move:
            // A move by the program's own code counts at once.
            if (!m_placing && (!event->spontaneous() || !m_settling.isActive()))
                noteUserMove();
            break;
        case QEvent::Resize:
            // A window that sizes itself on the screen; the user's resizing is left as it is.
            if (!event->spontaneous() && !m_placing && window->isVisible())
                place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit WindowPlacer(QWidget *window)
        : QObject(window)
    {
        setObjectName(QString::fromLatin1(kPlacerName));
        window->installEventFilter(this);
        m_settling.setSingleShot(true);
        m_settling.setInterval(kSettleMs);
        connect(&m_settling, &QTimer::timeout, this, &WindowPlacer::settled);
    }

    QWidget *window() const { return static_cast<QWidget *>(parent()); }

    // A window standing elsewhere than where it was placed has been moved by the user: from
    // then on it keeps the corner of its frame where the user put it.
    void noteUserMove()
    {
        const QPoint at = window()->geometry().topLeft();
        if (!m_placedAt || at == *m_placedAt)
            return;
        const QMargins frame = FrameOf(window());
        m_kept = at - QPoint(frame.left(), frame.top());
        m_placedAt = at;
    }

    // A window standing where it was placed is placed again by another frame the desktop tells.
    // While the window settles, the desktop's frames and moves only make it wait longer.
    void frameMayHaveChanged()
    {
        if (m_settling.isActive()) {
            m_settling.start();
            return;
        }
        const std::optional<QMargins> frame = ShownFrame(window());
        if (!frame || *frame == m_frameTaken || window()->geometry().topLeft() != m_placedAt)
            return;
        // Not while the window system is still telling the window's new geometry.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (window()->isVisible())
                    place();
            },
            Qt::QueuedConnection);
    }

    // The desktop has framed and mapped the window: it is placed by its frame, also where the
    // desktop has moved it meanwhile, which is no move of the user's. There it stays.
    void settled()
    {
        if (!window()->isVisible())
            return;
        const std::optional<QMargins> frame = ShownFrame(window());
        if ((frame && *frame != m_frameTaken) || window()->geometry().topLeft() != m_placedAt) {
            m_placedAt = window()->geometry().topLeft();
            place();
        }
        keepPlace();
    }

    // A window shown keeps the corner of its frame where it was placed: until it is hidden it is
    // centred over its owner no more, so its buttons do not move under the pointer when it sizes
    // itself.
    void keepPlace()
    {
        if (!m_kept)
            m_kept = m_framePlacedAt;
    }

    std::optional<QPoint> m_placedAt;      // where the window's own area was put last
    std::optional<QPoint> m_framePlacedAt; // where the corner of the window's frame was put last
    std::optional<QPoint> m_kept;          // where the corner of the window's frame stays while shown
    QMargins m_frameTaken;                 // the frame it was placed by
    QTimer m_settling;                     // runs from a show until the desktop has settled the window
    bool m_placing = false;
};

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
    return kLargestWindowSize.boundedTo(available.size().shrunkBy(FrameOf(window)));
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
    WindowPlacer *placer = WindowPlacer::of(window);
    window->resize(wanted.expandedTo(window->minimumSizeHint()).boundedTo(LargestWindowSize(window)));
    // A window not on the screen yet is placed when it is shown.
    if (window->isVisible())
        placer->place();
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
    FitWindow(window, QSize(std::max(least, GridWindowWidth(window, grid)), window->height()));
}
