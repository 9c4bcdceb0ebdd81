#pragma once

#include "core/text/Decimal.h"
#include "core/lists/ListTable.h"
#include "core/report/ReportModel.h"
#include "reports/BalanceDocuments.h"
#include "reports/BalanceRun.h"
#include "reports/LiveBalances.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The printed balance notices of the units ("Közös költség egyenleg értesítő") and the
// summary of the balances of all units, both from one bulk balance run of the period.
namespace reports {

// ---- Notices ----

struct NoticeOwner {
    QString name;
    bool hasMailingAddress = false; // a default mailing address (kind 2) with all three parts
    QString zip, city, street;
};

struct NoticeItem {
    QString name;
    Decimal amount;
};

struct UnitNotice {
    qint64 unitId = 0;
    QString name, zip, city, address, parcel; // albetet_nev, _irsz, _varos, _cim, _hrsz
    QList<NoticeOwner> owners;                // with a positive share, valid on the to-date
    QList<NoticeItem> items;                  // of the obligation period running on the to-date
    UnitBalance balance;
    Decimal monthlyTotal() const;
};

// The parts of a notice the four display boxes switch.
struct NoticeParts {
    bool items = true;     // "Közös költség tételek"
    bool history = true;   // "Egyenlegtörténet"
    bool sentence = true;  // "Szöveges egyenlegközlő"
    bool footnotes = true; // "Tájékoztató szöveg"
};

struct NoticeSettings {
    QString estateName;
    QString estateCity;
    bool housingCooperative = false;
    QString agent;             // estate_agent
    QString footnotes;         // the four footnote settings joined
    bool printStandardMessage = true;
    QString webAddress;        // the web service's address the standard message names; empty: no message
    int fontSize = 2;          // print_font_size
    QDate printDate;           // the day the program was started
    NoticeParts parts;
};

// The system's standard message naming the web service at `webAddress`; a housing
// cooperative's reads "Lakásszövetkezet" for every "Társasház".
QString StandardMessage(bool housingCooperative, const QString &webAddress);
// The standard message a notice prints (by unit or by owner): none when it is switched off or
// when no web address is set, as the message names the web service.
QString StandardMessageOf(const NoticeSettings &settings);
// "Lakásszövetkezeti Elnök" or "Közös Képviselő".
QString RepresentativeTitle(bool housingCooperative);
// Whole forints with thousands separators ("1 234 567"); the sign kept.
QString WholeAmount(const Decimal &value);
// The lines of the balance sentence for the closing balance on `to`.
QStringList BalanceSentence(const Decimal &closing, const QDate &to);

// The texts of one notice as they are printed, top to bottom; an empty entry is a part
// switched off. The page layout follows from them.
struct NoticeTexts {
    QString title = QStringLiteral("Közös költség egyenleg értesítő");
    QString estate;
    QString unitLine;         // name, postcode, city, address
    QString parcel;           // "Hrsz.: ..." or empty (switched off)
    bool addressBlock = false;
    QStringList address;      // lNev, lVaros, lCim, lIRSZ
    QString ownersLabel;      // "Tulajdonos:" / "Tulajdonosok:"
    QStringList owners;       // an empty name line when the unit has none
    bool items = false;
    QList<NoticeItem> itemRows;
    QString itemsTotal;       // "Összes havonta fizetendő közös költség: ... Ft"
    bool history = false;
    QStringList sentence;     // empty: off
    QString standardMessage;  // empty: off
    QString footnotes;        // empty: off
    QString agent;
    QString agentTitle;
    QString placeAndDate;
};
NoticeTexts NoticeTextsOf(const UnitNotice &notice, const NoticeSettings &settings);

// The column heads of the history table.
QStringList HistoryHeads();

// Notices of any kind: their texts and history rows, each from a new page.
struct NoticePage {
    NoticeTexts texts;
    QList<BalanceRow> rows;
};
report::Document BuildNoticeDocument(const QList<NoticePage> &notices, int fontSize);

// Every notice, each from a new page, in the order given.
report::Document BuildNotices(const QList<UnitNotice> &notices, const NoticeSettings &settings);

// The notices of the units that are not deleted (or of one), by identifier, for the period.
QList<UnitNotice> LoadUnitNotices(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                                  const QDate &to, std::optional<qint64> unitId, const RunProgress &progress = {});

// ---- Summary of balances ----

inline const QString kSummaryTitle = QStringLiteral("Összesített közös költség statisztika");

struct SummaryLine {
    QString unitName;
    QString owners;
    UnitSummary sums;
};

QList<TsGridColProp> SummaryColumns();
// "Időszak: F-T" when the from-date's text sorts after "2010.01.01", else "Dátum: T".
QString SummaryHeaderLine(const QDate &from, const QDate &to);
// One row a unit ("BottLine"), then "Összes hátralék", "Összes túlfizetés" and "Összesen"
// ("fsBold").
void AppendSummary(ListTable &list, const QList<SummaryLine> &lines);
// The lines of the units that are not deleted (or of one) for the period.
QList<SummaryLine> LoadSummary(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                               const QDate &to, std::optional<qint64> unitId, const RunProgress &progress = {});

} // namespace reports
