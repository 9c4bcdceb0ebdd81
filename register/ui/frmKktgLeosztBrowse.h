#pragma once

#include "core/ui/WindowContext.h"
#include "register/Allocation.h"

#include <QObject>
#include <QString>

class TfrmBrowse;
class QWidget;

// "Közös költség leosztás megtekintése": prepares the list of units with their monthly
// amounts for the allocation window and the list of current obligations, and shows it in
// the list window it keeps for its owner's lifetime. Never shown itself.
class TfrmKktgLeosztBrowse : public QObject {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Közös költség leosztás megtekintése");

    TfrmKktgLeosztBrowse(const WindowContext &context, QWidget *owner);

    // The list window, once a list was shown.
    TfrmBrowse *browse() const { return m_browse; }

    // Shows the units with their amounts per item under `title` and the heading line.
    void ShowList(const QString &title, const QString &headingLine, const QList<CostItem> &items,
                  const QList<UnitShare> &units);

private:
    QWidget *m_owner;
    const WindowContext m_context;
    TfrmBrowse *m_browse = nullptr;
};
