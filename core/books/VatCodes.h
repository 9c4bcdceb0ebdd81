#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class SharedDatasets;

// The condition on afakodok rows of the VAT codes valid on day: valid from afa_ervtol to
// afa_ervig, both days included, and without an end when afa_ervig is NULL.
QString VatCodeFilter(const QDate &day);

// Restricts the shared tblAfakodok (and the lists built on it) to the VAT codes valid on
// day. Database errors are thrown as db::DbError.
void FilterVatCodes(SharedDatasets &datasets, const QDate &day);

// A VAT code as the lists offer it.
struct VatCode {
    qint64 id = 0;
    QString name; // afa_nev
    QString ratePercent; // afa_szaz as text
};
// The VAT codes valid on day, in id order. Database errors are thrown as db::DbError.
QList<VatCode> VatCodesValidOn(const QSqlDatabase &estate, const QDate &day);
