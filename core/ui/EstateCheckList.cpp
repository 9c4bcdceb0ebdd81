/*
 * A four-column tree without root decoration whose first column carries only check marks.
 * setEstates rebuilds every row from DumpEstate values, and a click on the first title routes to
 * invertChecks.
 */
#include "core/ui/EstateCheckList.h"

#include <QHeaderView>

EstateCheckList::EstateCheckList(const QString &checkTitle, QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ListView1"));
    setRootIsDecorated(false);
    setColumnCount(4);
    setHeaderLabels({checkTitle, QStringLiteral("Társasház"), QStringLiteral("Albetétek száma"), QStringLiteral("Utolsó webexport")});
    // The same alignments are set on each row item in setEstates, so titles line up with their
    // cells.
    headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    headerItem()->setTextAlignment(3, Qt::AlignCenter);
    setColumnWidth(0, 60);
    setColumnWidth(1, 260);
    setColumnWidth(2, 110);
    setColumnWidth(3, 150);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Only section 0 acts; this handler ignores clicks on the other titles.
        if (section == 0)
            invertChecks();
    });
    setMinimumSize(600, 240);
}

void EstateCheckList::setEstates(const QList<DumpEstate> &estates)
{
    // clear drops the previous rows, so a second call replaces rather than appends.
    clear();
    for (const DumpEstate &e : estates) {
        // Column 0 gets empty text; only its check state shows.
        auto *item = new QTreeWidgetItem(this, {QString(), e.name, e.units, e.lastExport});
        item->setCheckState(0, Qt::Checked);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignCenter);
        if (e.existsAlready)
            for (int c = 0; c < columnCount(); ++c)
                item->setForeground(c, QColor(255, 0, 0));
    }
}

bool EstateCheckList::isChecked(int row) const
{
    // row must lie in 0 to rowCount()-1: topLevelItem gives null outside that range and the result
    // is dereferenced, as in setChecked.
    return topLevelItem(row)->checkState(0) == Qt::Checked;
}

void EstateCheckList::setChecked(int row, bool checked)
{
    topLevelItem(row)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void EstateCheckList::invertChecks()
{
    // Each row flips on its own, so a mixed list stays mixed: checked, unchecked becomes
    // unchecked, checked.
    for (int r = 0; r < rowCount(); ++r)
        setChecked(r, !isChecked(r));
}
