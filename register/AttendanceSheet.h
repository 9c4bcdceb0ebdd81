#pragma once

#include "core/lists/ListTable.h"
#include "core/report/ReportModel.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// "Jelenléti ív": one line per unit of the condominium with its voting weight and who signs
// for it on the day of a general meeting, and the printed sheet with a signature column.
namespace attendance {

inline const QString kCaption = QStringLiteral("Jelenléti ív");
inline const QString kTotalName = QStringLiteral("Összesen");

struct Line {
    QString unitId;   // empty on the total line
    QString unitName; // only on the first line of a unit
    QString weight;   // the ownership value the line stands for, or "1" in a housing cooperative
    QString partnerName;
};

// The lines for the meeting day, the total line last. A unit with a standing proxy that day
// gets one line with the proxy and the unit's whole ownership value; otherwise one line per
// owner with his part of it. In a condominium a unit without owners or without an ownership
// value is left off; in a housing cooperative every line weighs 1 and a unit without owners
// is listed without a name.
QList<Line> CollectLines(const QSqlDatabase &estate, const QDate &day, bool housingCooperative);

// The lines in the list table: albetet_id, albetet_nev, albetet_tul_hanyad, partner_nev,
// t_arany, kktg_arany, egyenleg (the last three empty).
QList<TsGridColProp> Columns();
ListTable LinesTable(const QList<Line> &lines);

struct Heading {
    QString estateName;
    QString city;
    QString estateAgent;
    QDate day;
    QString message;
    bool housingCooperative = false;
    QString ratioUnit; // the unit text of the ownership-share ratio (condominium)
};

// The unit text of ratio 2, the ownership share.
QString OwnershipRatioUnit(const QSqlDatabase &estate);

// The weight caption and the signing caption by the condominium's kind.
QString WeightCaption(const Heading &heading);
QString SigningCaption(const Heading &heading);

// The sheet on A4 portrait: title, name, date and message, then the list with a boxed
// signature column, closed by the place and date and the signing representative. The weight
// column is as wide as its head and its figures need, the figures and the total right-aligned.
report::Document BuildSheet(const QList<Line> &lines, const Heading &heading);

} // namespace attendance
