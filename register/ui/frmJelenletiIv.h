#pragma once

#include "core/report/ReportModel.h"
#include "core/ui/WindowContext.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

// "Jelenléti ív": asks for the meeting date and a header message and previews the
// attendance sheet of the current condominium. The message is kept for the next opening.
class TfrmJelenletiIv : public QWidget {
    Q_OBJECT
public:
    explicit TfrmJelenletiIv(const WindowContext &context, QWidget *parent = nullptr);

    QDateEdit *datTol;
    QPlainTextEdit *txtKozl;
    QPushButton *btnLegyujt, *btnBezar;

    // The sheet for the date and message in the window (throws db::DbError).
    report::Document sheet() const;
    void btnLegyujtClick();

    // The header message remembered while the program runs.
    static QString &RememberedMessage();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    const WindowContext m_context;
};
