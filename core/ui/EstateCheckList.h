#pragma once

#include "core/dump/DumpText.h"

#include <QTreeWidget>

// The check list of condominiums of the partial export and of the choice of condominiums
// to add ("ListView1"): the check mark, "Társasház", "Albetétek száma" (right-aligned) and
// "Utolsó webexport" (centred). Every row starts checked; rows of condominiums that exist
// already are red; a click on the first column's title inverts every check mark.
class EstateCheckList : public QTreeWidget {
    Q_OBJECT
public:
    EstateCheckList(const QString &checkTitle, QWidget *parent = nullptr);

    void setEstates(const QList<DumpEstate> &estates);
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    void invertChecks();
    int rowCount() const { return topLevelItemCount(); }
};
