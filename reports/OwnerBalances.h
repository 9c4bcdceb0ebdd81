#pragma once

#include "core/text/Decimal.h"
#include "core/lists/ListTable.h"
#include "reports/BalanceNotices.h"
#include "reports/BalanceRun.h"
#include "reports/UnitLedgers.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The common-cost balance of an owner over the units the owner holds: each month the
// charges of every unit held on the month's due date, weighted by the owner's common-cost
// share, with the single charges likewise; the payments made by the owner count in the
// opening balance, the late interest and the history alike.
namespace reports {

inline constexpr qint64 kOwnerOpeningTitle = -4;

struct Ownership {
    qint64 unitId = 0;
    QString unitName, zip, city, address;
    Decimal share;    // partner_albetet_tulajhanyad
    Decimal payShare; // partner_albetet_kktgfizhanyad, percent
    QDate from, to;   // invalid: open
    bool validOn(const QDate &day) const
    {
        return (!from.isValid() || from <= day) && (!to.isValid() || to >= day);
    }
};

struct OwnerPayment {
    QDate date;
    Decimal amount; // signed
    QString unitName; // the unit it was booked to
    QString title;
    qint64 titleId = 0;
};

struct OwnerInput {
    qint64 partnerId = 0;
    QString name;
    QList<Ownership> ownerships;     // not deleted
    QList<OwnerPayment> payments;    // made by the owner, valid ones
};

struct OwnerBalance {
    qint64 partnerId = 0;
    QString name;
    QDate from, to;
    Decimal opening;
    // Rows as BalanceRow; `partner` holds the unit's name.
    QList<BalanceRow> rows;
    Decimal closing() const { return rows.isEmpty() ? opening : rows.last().balance; }
};

// The owner's months from the later of the earliest ownership start and the earliest period
// start of the owner's units through the month of `to`; each month's amount is the sum of
// the shares of the units held on its due date.
QList<ChargedMonth> OwnerMonths(const OwnerInput &owner, const UnitLedgers &ledgers, const DueDateRules &rules,
                                const QDate &to);

OwnerBalance ComputeOwnerBalance(const OwnerInput &owner, const UnitLedgers &ledgers, const BalanceSettings &settings,
                                 const QDate &from, const QDate &to);

// Owners (partner_kinds::kOwner, or the one given) by identifier with their ownerships and
// payments, read in bulk.
QList<OwnerInput> ReadOwners(const QSqlDatabase &estate, std::optional<qint64> partnerId);

// The owner's balance sentence: "... Ft. " and "Köszönjük, hogy időben fizet !" for 0 or
// more, "... Ft tartozást mutat, " and "melyet szíveskedjen lehetőség szerint mihamarabb
// rendezni." for a debt.
QStringList OwnerBalanceSentence(const Decimal &closing, const QDate &to);
// The footnotes without bank-account placeholders ("@bankszla").
QString OwnerFootnotes(const QString &footnotes);

struct OwnerNotice {
    OwnerInput owner;
    QList<NoticeItem> items; // of the owner's units held on the to-date
    OwnerBalance balance;
};
NoticeTexts OwnerNoticeTextsOf(const OwnerNotice &notice, const NoticeSettings &settings);
report::Document BuildOwnerNotices(const QList<OwnerNotice> &notices, const NoticeSettings &settings);
QList<OwnerNotice> LoadOwnerNotices(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                                    const QDate &to, std::optional<qint64> partnerId, const RunProgress &progress = {});

} // namespace reports
