#pragma once

#include "core/report/ReportModel.h"
#include "core/ui/WindowContext.h"
#include "register/Resolutions.h"

#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

// "Közgyűlési határozat hozzáadása / módosítása / megtekintése": one resolution.
// "Rögzít" closes with 1, the second "Rögzít" (save and go on) with 4, "Mégse" with 2,
// each save only after the checks pass. "Nyomtatás" previews the resolution as shown.
class TfrmUjHatarozat : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUjHatarozat(const WindowContext &context, QWidget *parent = nullptr);

    // 1 new, 0 change, 3 view (nothing can be changed or saved).
    void setMode(int tag);
    void setInput(const ResolutionInput &input);
    ResolutionInput input() const;
    // The unit of the shares, shown after each share box.
    void setShareUnit(const QString &unit) { m_shareUnit = unit; }
    const QString &shareUnit() const { return m_shareUnit; }

    // The print of the resolution as the dialog shows it.
    report::Document sheetReport() const;
    void btnAlbetetListClick();

    QDateEdit *dateKozgy, *dateErv;
    QLineEdit *txtNev, *txtHatSzam;
    std::array<QLineEdit *, kShareCount> ratios; // ratio1 .. ratio4
    std::array<QLabel *, kShareCount> unitLabels;
    QPlainTextEdit *txtSzoveg, *txtVegrehajtas;
    QPushButton *btnOK, *btnOKNext, *btnCancel, *btnAlbetetList;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    const WindowContext m_context;
    void save(int result);
    QString m_shareUnit = kDefaultShareUnit;
};
