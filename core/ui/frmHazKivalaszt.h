#pragma once

#include <QComboBox>
#include <QDialog>

// "Ház kiválasztása": a plain picker over the list of condominiums; the caller reads
// the chosen database name from the list's current data.
class TfrmHazKivalaszt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHazKivalaszt(QWidget *parent = nullptr);

    QComboBox *cbxHaz;
    QString chosenSection() const { return cbxHaz->currentData().toString(); }
};
