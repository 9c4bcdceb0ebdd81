#pragma once

#include "core/ui/WindowContext.h"

#include <QComboBox>
#include <QDialog>

// "Ház kiválasztása": a plain picker over the list of condominiums; the caller reads
// the chosen database name from the list's current data.
class TfrmHazKivalaszt : public QDialog {
    Q_OBJECT
public:
    TfrmHazKivalaszt(const WindowContext &context, QWidget *parent = nullptr);

    QComboBox *cbxHaz;
    QString chosenSection() const { return cbxHaz->currentData().toString(); }
};
