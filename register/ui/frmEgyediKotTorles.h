#pragma once

#include "core/ui/WindowContext.h"
#include "register/ui/UnitField.h"

#include <QDate>
#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;

// The bulk deletion, in two modes kept in its Tag:
// 0 "Egyedi kötelezettségek törlése": the individual, consumption-based and legal charges
//   between two dates (the current month when shown); stays open after a deletion;
// 1 "Közös költség törlése": the obligation periods from a date on, opened modally by the
//   per-unit obligations window (ShowPeriodDeletion); closes after "Törlés végrehajtása".
// The unit field starts at "Összes albetét" (every unit). After a deletion an open
// bulk-maintenance window ("frmTomKarb") is told to reload through its invokable Reload().
// Centred on the screen, freed on close; holds a use of qryAlbetetek while shown.
class TfrmEgyediKotTorles : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChargeMode = 0;
    static constexpr int kPeriodMode = 1;
    static inline const QString kAllUnits = QStringLiteral("Összes albetét");

    explicit TfrmEgyediKotTorles(const WindowContext &context, QWidget *parent = nullptr);

    UnitField *albetet;
    QDateEdit *datTol, *datIg;
    QLabel *lblIg;
    QPushButton *btnTorles, *btnBezar;

    void btnTorlesClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    const WindowContext m_context;
    bool periodMode() const;
    UnitsDatasetUse m_units;
};

// "Tömeges törlés" of the per-unit obligations window: closes an open bulk-deletion
// window and shows a new one modally in the period mode, starting from `from`.
void ShowPeriodDeletion(const WindowContext &context, QWidget *caller, const QDate &from);
