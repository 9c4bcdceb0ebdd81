#pragma once

#include "core/ui/WindowContext.h"
#include "register/ConsumptionCharges.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The data of one charge item. Tag 1: a new item; 0: a change. Both "Rögzít" buttons
// check the name against the database first; the first closes with 1, the second
// (save and go on) with 4; "Mégse" and Escape with 2.
class TfrmUjFogyasztasTetel : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResultSave = 1;
    static constexpr int kResultSaveNext = 4;
    static constexpr int kResultCancel = 2;

    explicit TfrmUjFogyasztasTetel(const WindowContext &context, QWidget *parent = nullptr);

    QLineEdit *txtNev;
    QPlainTextEdit *txtMemo;
    QPushButton *btnRogzit, *btnRogzitNext, *btnMegse;

    void prepareNew(int type);
    void prepareChange(int type, const charges::ChargeItem &item);
    charges::ChargeItem item() const;

    void btnRogzitClick();
    void btnRogzitNextClick();
    void reject() override;

private:
    const WindowContext m_context;
    void saveWith(int result);

    qint64 m_id = -1;
    QString m_shownName;
};
