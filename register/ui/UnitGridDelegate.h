#pragma once

#include "core/ui/ShadingDelegate.h"

class QTableView;

// The units grid's row shading: the step counts the cell's place among the visible
// columns, 3 per column, or 2 when 13 or more columns show.
class UnitGridDelegate : public ShadingDelegate {
    Q_OBJECT
public:
    explicit UnitGridDelegate(QTableView *view);

    // The cell's place among the visible columns and the step in force.
    int visiblePosition(int column) const;
    int currentStep() const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QTableView *m_view;
};
