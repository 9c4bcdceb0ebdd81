#pragma once

#include "core/ui/WindowContext.h"
#include "register/Units.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// "Albetét adatok": the data of one unit and its value for every allocation ratio.
// Its Tag is 1 for a new unit and 0 for a change; it closes with 1 ("Rögzít"),
// 4 (the right "Rögzít": save and go on with the next unit) or 2 ("Mégse", Esc).
class TfrmAlbetetAdatok : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResultSave = 1;
    static constexpr int kResultSaveNext = 4;
    static constexpr int kResultCancel = 2;

    explicit TfrmAlbetetAdatok(const WindowContext &context, QWidget *parent = nullptr);

    QLineEdit *txtAlbetetMegnev, *txtHrsz, *txtAlbetetIrsz, *txtAlbetetVaros, *txtAlbetetCim;
    QLineEdit *txtAlbetetid; // hidden: the unit being changed, empty for a new one
    QPlainTextEdit *mmoAlbetetMegjegyzes;
    QTableView *suiDBGrid1;
    QStandardItemModel *mtKktgLeoszt; // Megnevezés, Érték, Mértékegység
    QPushButton *btnDetailDataPost, *btnOKNext, *btnDetailDataCancel;

    void setUnit(const UnitData &unit);
    UnitData unit() const;
    // The ratio rows with the values as typed.
    QList<UnitRatioValue> ratioValues() const;
    // The value cell of a ratio, or -1.
    int rowOfRatio(qint64 ratioId) const;
    // How long a ratio's note stays on screen as a hint.
    static int HintMilliseconds(const QString &note);

    void btnDetailDataPostClick();
    void btnOKNextClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const WindowContext m_context;
    void fillRatios();
    void saveWith(int result);

    QString m_shownName;
    QList<UnitRatioValue> m_ratios;
};
