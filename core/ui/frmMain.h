#pragma once

#include "core/db/DataModule.h"
#include "core/ui/WindowContext.h"
#include "core/webexport/WebExportRuns.h"

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

class QMenuBar;

// The main window: background picture, the open condominium's name, the main menu
// and the hidden diagnostic overlay.
class TfrmMain : public QMainWindow, public EstateWindows {
    Q_OBJECT
public:
    // `balanceDocuments` queues the balance documents of every condominium the program's web
    // export runs export (the program passes reports::ExportBalanceDocuments).
    explicit TfrmMain(BalanceDocumentsExporter balanceDocuments, QWidget *parent = nullptr);
    ~TfrmMain() override;

    QLabel *Image1;
    QLabel *lblHaz;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QMenuBar *suiMainMenu1;
    QTimer *Timer1;

    // Diagnostic mode (the "d" key) and the parameters window's switch that shows
    // the web-export settings; both off at start.
    bool DiagnosticMode = false;
    bool ShowWebExportSettings = false;

    // Whether one of the application's windows has exactly this object name.
    static bool IsFormOpen(const QString &name);
    // That window, or nullptr.
    static QWidget *FindForm(const QString &name);
    // Closes every visible window except the main window, the management and the chooser.
    void CloseEstateForms() override;
    void ShowEstateName(const QString &name) override;
    void UpdateMenuAccess();
    void Timer1Timer();

    // The window title for a condominium name.
    static QString TitleFor(const QString &name);

    // The running program's context, which the main window hands to the menu's actions and
    // to the start-up and shut-down sequences. The program makes its data module after the
    // main window, so it is looked up each time.
    WindowContext context() const;
    const BalanceDocumentsExporter &balanceDocuments() const { return m_balanceDocuments; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLabels();
    BalanceDocumentsExporter m_balanceDocuments;
    bool m_shown = false;
    bool m_closing = false;
};

extern TfrmMain *frmMain;
