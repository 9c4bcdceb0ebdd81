#pragma once

#include "core/lists/GridShading.h"

#include <QStyledItemDelegate>

// The row colours of every list grid: the selected row in the selection colour, rows
// with an even record number a shade darker than the grid's colour, deeper to the right
// by `step` per column. Cells are otherwise drawn as usual (bold rows come from the model).
class ShadingDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ShadingDelegate(int step = GridShading::kListStep, QObject *parent = nullptr);

    int step() const { return m_step; }

    // The background of a cell that is not selected: the grid colour or its shade.
    static QColor CellBackground(const QColor &gridColor, int row, int column, int step);
    static QColor SelectedColor();

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    int m_step;
};
