#include "core/ui/QtTranslations.h"

#include "core/text/DateText.h"
#include "core/ui/WindowParts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>
#include <numeric>

namespace {

const QLocale &Hungarian()
{
    static const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    return hungarian;
}

// The columns of Qt's file model.
enum FileColumn { kNameColumn = 0, kSizeColumn = 1, kTypeColumn = 2, kDateColumn = 3 };

// Qt's file model writes the size and the modification time of a file with the system's
// locale, not the default one, so a desktop in English or C shows "13 Dec 2026 17:23:35"
// and "83.52 KiB", and names a folder's type "Folder" in every language. This model over it
// writes them as the rest of the program does; the other columns, the sorting and the values
// of other roles come from Qt's model as they are.
class HungarianFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    static QString SizeText(qint64 bytes) { return Hungarian().formattedDataSize(bytes); }

    static QString DateTimeText(const QDateTime &modified)
    {
        return DateText(modified.date()) + QLatin1Char(' ') + modified.time().toString(QStringLiteral("HH:mm"));
    }

    // Texts as long as the longest the size and the date columns hold: a size of every unit
    // with four digits before the comma, and a date.
    static QStringList LongestTexts(int column)
    {
        QStringList texts;
        if (column == kSizeColumn) {
            texts << SizeText(1023);
            for (qint64 unit = 1024; unit <= Q_INT64_C(1) << 50; unit *= 1024)
                texts << SizeText(1023 * unit + unit * 99 / 100);
        } else if (column == kDateColumn) {
            texts << DateTimeText(QDateTime(QDate(2088, 12, 28), QTime(20, 58)));
        }
        return texts;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (source.column()) {
        case kSizeColumn: // folders have none
            if (files->isDir(source))
                break;
            return SizeText(files->size(source));
        case kTypeColumn: // Qt's Hungarian texts lack the folder's
            if (!files->isDir(source))
                break;
            return QStringLiteral("Fájlmappa");
        case kDateColumn: {
            const QDateTime modified = files->lastModified(source);
            if (!modified.isValid())
                break;
            return DateTimeText(modified);
        }
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The room a file's name gets beside the other columns, in average characters: the dialog
// makes room for the names it lists while it has the width it was given, for at least
// kNameRoom and at most kNameWidest characters; the least a name column gets is kNameLeast.
constexpr int kNameRoom = 30;
constexpr int kNameWidest = 60;
constexpr int kNameLeast = 12;

// The name of a file dialog's column fitter.
const QString kColumnsName = QStringLiteral("omnarFileColumns");

// Fits the columns of a file dialog's detail view: the size, type and date take the width of
// their captions and of the texts they hold, the size and the date that of their longest
// texts too, so that none is cut short; the name takes the room left beside them. The columns
// are fitted as the dialog is shown and each time the listing of a folder has loaded or the
// user enters a folder; between those the user sizes them as they like. The dialog opens wide
// enough for them with room for the names, within the screen, and widens again for a listing
// that needs more while it keeps the width it was given (until the user sizes it).
class FileDialogColumns : public QObject {
public:
    FileDialogColumns(QFileDialog *dialog, QTreeView *view)
        : QObject(dialog), m_view(view)
    {
        setObjectName(kColumnsName);
        m_fitting.setSingleShot(true);
        m_fitting.setInterval(0);
        connect(&m_fitting, &QTimer::timeout, this, &FileDialogColumns::fit);
        const auto later = [this] { m_fitting.start(); };
        if (auto *files = dialog->findChild<QFileSystemModel *>())
            connect(files, &QFileSystemModel::directoryLoaded, this, later);
        connect(dialog, &QFileDialog::directoryEntered, this, later);
        dialog->installEventFilter(this);
        FitWindow(dialog, dialog->size());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Shown, the dialog has placed its parts (not before) and is widened as it opens.
        if (watched == parent() && event->type() == QEvent::Show && !event->spontaneous()) {
            m_given = dialog()->size();
            widenFor(othersWidth());
            m_fitting.start();
        }
        return false;
    }

private:
    QFileDialog *dialog() const { return static_cast<QFileDialog *>(parent()); }

    // The width a cell needs to show `text` whole, as the view's rows measure it: the style's
    // size of an item's text, the laid-out text rounded up with the margins the style draws
    // around it (the font's advance rounded to the pixel can fall a pixel short).
    int cellWidth(const QString &text) const
    {
        QStyleOptionViewItem option;
        option.initFrom(m_view);
        option.font = m_view->font();
        option.fontMetrics = QFontMetrics(option.font);
        option.features = QStyleOptionViewItem::HasDisplay;
        option.text = text;
        return m_view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_view).width();
    }

    // The width a column other than the name needs: that of its caption, of the widest text
    // of every row of the folder shown (the view's own measure looks at a thousand rows at
    // most, so a folder's widest type could lie beyond it) and of the longest texts it may hold.
    int columnWidth(int column) const
    {
        const QStringList longest = HungarianFileModel::LongestTexts(column);
        QSet<QString> texts(longest.cbegin(), longest.cend());
        const QAbstractItemModel *model = m_view->model();
        const QModelIndex folder = m_view->rootIndex();
        for (int row = 0, rows = model->rowCount(folder); row < rows; ++row)
            texts.insert(model->index(row, column, folder).data().toString());
        int width = m_view->header()->sectionSizeHint(column);
        for (const QString &text : std::as_const(texts))
            width = std::max(width, cellWidth(text));
        return width;
    }

    // The widths the visible columns other than the name need, by column (0 for the name and
    // for a hidden column).
    QList<int> columnWidths() const
    {
        const QHeaderView *header = m_view->header();
        QList<int> widths(header->count(), 0);
        for (int column = kNameColumn + 1; column < header->count(); ++column)
            if (!header->isSectionHidden(column))
                widths[column] = columnWidth(column);
        return widths;
    }

    // The width the visible columns other than the name need.
    int othersWidth() const
    {
        const QList<int> widths = columnWidths();
        return std::accumulate(widths.cbegin(), widths.cend(), 0);
    }

    // The width of a name column of `characters` characters, at least its caption's.
    int nameWidth(int characters) const
    {
        return std::max(m_view->header()->sectionSizeHint(kNameColumn),
                        characters * m_view->fontMetrics().averageCharWidth());
    }

    // The width the rows have beside a vertical scroll bar, which a long listing shows.
    int room() const
    {
        return m_view->contentsRect().width() - m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
    }

    // Widens the dialog, while it has the width it was given, so that the names it lists have
    // their room beside columns `others` wide.
    void widenFor(int others)
    {
        if (dialog()->size() != m_given || dialog()->viewMode() != QFileDialog::Detail)
            return;
        const int names = std::clamp(static_cast<const QAbstractItemView *>(m_view)->sizeHintForColumn(kNameColumn),
                                     nameWidth(kNameRoom), nameWidth(kNameWidest));
        const int missing = others + names - room();
        FitWindow(dialog(), dialog()->size() + QSize(std::max(0, missing), 0));
        m_given = dialog()->size();
    }

    void fit()
    {
        // A dialog showing a plain list of names keeps its detail view as it is.
        if (!m_view || dialog()->viewMode() != QFileDialog::Detail)
            return;
        QHeaderView *header = m_view->header();
        if (header->count() <= kNameColumn)
            return;
        const QList<int> widths = columnWidths();
        const int others = std::accumulate(widths.cbegin(), widths.cend(), 0);
        widenFor(others);
        for (int column = kNameColumn + 1; column < header->count(); ++column)
            if (!header->isSectionHidden(column))
                header->resizeSection(column, widths[column]);
        header->resizeSection(kNameColumn, std::max(nameWidth(kNameLeast), room() - others));
    }

    QPointer<QTreeView> m_view;
    QSize m_given;    // the size the dialog was given, which it keeps until the user sizes it
    QTimer m_fitting; // fits the columns once the view has laid out what it was told
};

// Puts the Hungarian file model under every file dialog of the application before it is
// first shown, whoever opened it (Qt's static pickers and the print dialog build their own),
// and fits the columns of its detail view. A dialog that already has a model over its files
// keeps it.
class HungarianFileDialogs : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *dialog = qobject_cast<QFileDialog *>(watched)) {
                if (!dialog->proxyModel())
                    dialog->setProxyModel(new HungarianFileModel(dialog));
                // The detail view of Qt's dialog (the desktop's own has none).
                auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
                if (view && !dialog->findChild<QObject *>(kColumnsName, Qt::FindDirectChildrenOnly))
                    new FileDialogColumns(dialog, view);
            }
        }
        return false;
    }
};

} // namespace

QTranslator *InstallQtHungarian(QCoreApplication &app, const QString &translationsDir)
{
    // Month and day names (calendars, date boxes) in Hungarian on any desktop, also when
    // Qt's translation is missing. The file dialog's model does not follow it (see above).
    QLocale::setDefault(Hungarian());

    // The desktop's own file dialog would show dates in the desktop's language and Qt's
    // texts in none of ours; Qt's dialog gets the Hungarian file model.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const QString filterName = QStringLiteral("HungarianFileDialogs");
    if (!app.findChild<QObject *>(filterName, Qt::FindDirectChildrenOnly)) {
        auto *filter = new HungarianFileDialogs(&app);
        filter->setObjectName(filterName);
        app.installEventFilter(filter);
    }

    auto *translator = new QTranslator(&app);
    const QString folder =
        translationsDir.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : translationsDir;
    if (!translator->load(Hungarian(), QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
