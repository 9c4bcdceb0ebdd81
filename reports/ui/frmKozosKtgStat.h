#pragma once

#include "core/lists/ListTable.h"
#include "core/ui/WindowContext.h"
#include "reports/BalanceNotices.h"

#include <QDate>
#include <QWidget>

#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TfrmBrowse;
class WindowRun;

// "Közös költség statisztika": the balance window. By its caption it prints the balance
// notices of the units, lists the summary of the balances of all units, or (not shown)
// builds the web-export balance documents and the late-interest summary. Freed on close.
class TfrmKozosKtgStat : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaptionUnits = QStringLiteral("Közös költség egyenlegek albetétenként");
    static inline const QString kCaptionUnitsExport = QStringLiteral("Közös költség egyenlegek albetétenként export");
    static inline const QString kCaptionOwners = QStringLiteral("Közös költség egyenlegek tulajdonosonként");
    static inline const QString kCaptionSummary = QStringLiteral("Összesített közös költség egyenlegek");
    static inline const QString kCaptionSummaryExport = QStringLiteral("Összesített közös költség egyenlegek export");
    static inline const QString kAllUnits = QStringLiteral("Összes albetét");
    static inline const QString kAllOwners = QStringLiteral("Összes tulajdonos");

    TfrmKozosKtgStat(const WindowContext &context, QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *txtAlbetet;
    QToolButton *txtAlbetetButton;
    QLineEdit *txtTulaj;
    QToolButton *txtTulajButton;
    QLineEdit *txtAlbetetid;
    QDateEdit *datTol;
    QDateEdit *datIg;
    QLabel *Label5;
    QCheckBox *suiCheckBox1;
    QCheckBox *suiCheckBox2;
    QCheckBox *suiCheckBox3;
    QCheckBox *suiCheckBox4;
    QLabel *lblAktAlbetet;
    QProgressBar *pb1;
    QLabel *lblFazis2;
    QProgressBar *pb2;
    QPushButton *btnLegyujt;
    QPushButton *btnBezar;
    QCheckBox *cbWebExport;
    TfrmBrowse *browse; // the window's own list window

    enum class Mode { Units, UnitsExport, Owners, Summary };
    Mode mode() const { return m_mode; }

    // Sets the mode by the caption and the dates of the mode.
    void FormShow();
    // The per-unit run: notices (a preview of every unit's notice), the web-export documents
    // or the late-interest summary.
    void KozosKtgEgyenleg();
    // The summary of balances in the list window, or its web-export document.
    void OsszesitettKozosKtgEgyenleg();
    // Prepares the late-interest summary of `level` into `target` for the period.
    void SetUpForLateInterestReport(int level, ListTable *target, const QDate &from, const QDate &to);
    void SetupForWebExport();
    void SetUpForSumWebExport(int firstYearOffset);
    void txtAlbetetButtonClick();
    void txtTulajButtonClick();
    // What the notices print besides the balances: the condominium's settings and the boxes ticked.
    reports::NoticeSettings noticeSettings() const;

private:
    void applyMode();
    void runLegyujt();
    // A close asked for during the run: the run stops and shows nothing.
    bool stopping() const;
    std::optional<qint64> chosenUnit() const;
    reports::RunProgress progress();
    // The per-owner notices (Legyűjt in the per-owner mode).
    void OwnerNotices();

    const WindowContext m_context;
    Mode m_mode = Mode::Units;
    bool m_lateInterest = false;
    int m_lateInterestLevel = 1;
    ListTable *m_lateInterestTarget = nullptr;
    int m_firstYearOffset = -5;
    const WindowRun *m_run = nullptr; // the run of Legyűjt going on
};
