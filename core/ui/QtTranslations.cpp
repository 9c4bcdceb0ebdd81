#include "core/ui/QtTranslations.h"

#include "core/text/DateText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const QLocale &Hungarian()
{
    static const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    return hungarian;
}

// Qt's file model writes the size and the modification time of a file with the system's
// locale, not the default one, so a desktop in English or C shows "13 Dec 2026 17:23:35"
// and "83.52 KiB". This model over it writes them as the rest of the program does; the
// other columns, the sorting and the values of other roles come from Qt's model as they are.
class HungarianFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (source.column()) {
        case 1: // size; folders have none
            if (files->isDir(source))
                break;
            return Hungarian().formattedDataSize(files->size(source));
        case 3: { // date modified
            const QDateTime modified = files->lastModified(source);
            if (!modified.isValid())
                break;
            return DateText(modified.date()) + QLatin1Char(' ') + modified.time().toString(QStringLiteral("HH:mm"));
        }
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Puts the Hungarian file model under every file dialog of the application before it is
// first shown, whoever opened it (Qt's static pickers and the print dialog build their own).
// A dialog that already has a model over its files keeps it.
class HungarianFileDialogs : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *dialog = qobject_cast<QFileDialog *>(watched); dialog && !dialog->proxyModel())
                dialog->setProxyModel(new HungarianFileModel(dialog));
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
