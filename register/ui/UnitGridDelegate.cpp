/*
 * Shades the units grid by rows with a step that depends on how many columns are visible.
 * visiblePosition counts the shown columns to the left of a cell. currentStep passes the total
 * visible count to UnitGridShadingStep, and initStyleOption paints unselected cells from these.
 */
#include "register/ui/UnitGridDelegate.h"

#include "register/UnitList.h"

#include <QTableView>

UnitGridDelegate::UnitGridDelegate(QTableView *view)
    : ShadingDelegate(3, view), m_view(view)
{
}

int UnitGridDelegate::visiblePosition(int column) const
{
    // Hidden columns are skipped: with column 1 hidden, column 3 gets position 2.
    int position = 0;
    for (int c = 0; c < column; ++c)
        if (!m_view->isColumnHidden(c))
            ++position;
    return position;
}

int UnitGridDelegate::currentStep() const
{
    const int columns = m_view->model() ? m_view->model()->columnCount() : 0;
    return UnitGridShadingStep(visiblePosition(columns));
}

void UnitGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    ShadingDelegate::initStyleOption(option, index);
    // Selected cells keep the style's selection brush.
    if (!(option->state & QStyle::State_Selected)) {
        const QColor grid = option->palette.color(QPalette::Base);
        option->backgroundBrush = CellBackground(grid, index.row(), visiblePosition(index.column()), currentStep());
    }
}
