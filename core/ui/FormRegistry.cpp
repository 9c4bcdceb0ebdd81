#include "core/ui/FormRegistry.h"

#include "core/ui/WindowParts.h"

#include <QMap>

namespace FormRegistry {

namespace {

QMap<QString, Creator> &Creators()
{
    static QMap<QString, Creator> creators;
    return creators;
}

} // namespace

void Register(const QString &className, Creator creator)
{
    Creators().insert(className, std::move(creator));
}

bool Has(const QString &className)
{
    return Creators().contains(className);
}

QStringList ClassNames()
{
    return Creators().keys();
}

QWidget *Create(const QString &className, QWidget *parent)
{
    const auto it = Creators().constFind(className);
    if (it == Creators().constEnd())
        return nullptr;
    QWidget *form = (*it)(parent, ProgramContext());
    if (!form)
        return nullptr;
    if (form->objectName().isEmpty())
        form->setObjectName(ComponentName(className));
    // Every form is a window of its own, kept above the window that opened it, at a size
    // that fits the small screen; one that chose no size of its own takes what its
    // controls ask for.
    if (!form->isWindow())
        form->setWindowFlag(Qt::Window);
    FitWindow(form, form->testAttribute(Qt::WA_Resized) ? form->size() : form->sizeHint());
    return form;
}

QString ComponentName(const QString &className)
{
    QString name = className.startsWith('T') ? className.mid(1) : className;
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return name;
}

} // namespace FormRegistry
