/*
 * Paints list grid cells through Qt's styled delegate, changing only their colours. Selected cells
 * get a fixed highlight with the normal text colour, and unselected cells in shaded rows get a
 * background from GridShading. The helpers convert between QColor and GridShading's integer colour
 * values.
 */
#include "core/ui/ShadingDelegate.h"

namespace {

// Only red, green and blue are passed on; alpha is dropped.
int ColorValue(const QColor &color)
{
    return GridShading::ColorValue(color.red(), color.green(), color.blue());
}

QColor FromColorValue(int value)
{
    return QColor(GridShading::Red(value), GridShading::Green(value), GridShading::Blue(value));
}

} // namespace

ShadingDelegate::ShadingDelegate(int step, QObject *parent)
    : QStyledItemDelegate(parent), m_step(step)
{
}

QColor ShadingDelegate::CellBackground(const QColor &gridColor, int row, int column, int step)
{
    // Rows that GridShading does not shade keep the grid colour unchanged.
    if (!GridShading::IsShadedRow(row))
        return gridColor;
    return FromColorValue(GridShading::ShadedColor(ColorValue(gridColor), column, step));
}

QColor ShadingDelegate::SelectedColor()
{
    return FromColorValue(GridShading::kSelectedColor);
}

void ShadingDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor text = option->palette.color(QPalette::Active, QPalette::Text);
    // Set for both active and inactive groups, so the selection looks the same when the grid loses
    // focus, with the text kept in its normal colour.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        option->palette.setColor(group, QPalette::Highlight, SelectedColor());
        option->palette.setColor(group, QPalette::HighlightedText, text);
    }
    // Selected cells keep the highlight; only unselected ones get the shaded background, taken
    // from the palette's base colour.
    if (!(option->state & QStyle::State_Selected)) {
        const QColor grid = option->palette.color(QPalette::Base);
        option->backgroundBrush = CellBackground(grid, index.row(), index.column(), m_step);
    }
}
