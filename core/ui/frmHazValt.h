#pragma once

#include "core/ui/WindowContext.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <functional>

// "Társasház váltása": the user picks the condominium to work on.
class TfrmHazValt : public QDialog {
    Q_OBJECT
public:
    TfrmHazValt(const WindowContext &context, QWidget *parent = nullptr);
    ~TfrmHazValt() override;

    QComboBox *suiDBLookupComboBox1;
    QPushButton *btnKivalaszt;
    QPushButton *btnKeresCancel;
    QPushButton *btnHazak;

    // Opens the condominium management for a selection; returns the chosen database
    // name, or "" when nothing was chosen. Set by whoever provides the management window.
    static inline std::function<QString(QWidget *, const WindowContext &)> openManagement;

    // After the dialog: the program must end (choosing failed, or no condominium is open).
    bool programMustEnd() const;

    void btnKivalasztClick();
    void btnHazakClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void fillList(const QString &select);
    const WindowContext m_context;
    bool m_wasEmpty = false;
    bool m_tableOpen = false;
    bool m_failed = false;
};
