#pragma once

#include "core/text/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The ownership links of one unit (partner_albetet): who owns what share of the unit and
// pays what share of its common cost, from which day to which day (both inclusive, an
// empty date open on that side). Also the check of validity periods that the owners and
// the proxies windows run when they are closed.
namespace ownership {

inline const QString kCaption = QStringLiteral("Albetét tulajdonosok");
inline const QString kDialogCaption = QStringLiteral("Tulajdonos adatok");
inline const QString kClosePreviousQuestion = QStringLiteral("Lezáruljon az előző tulajdonos(ok) érvényességi ideje?");
inline const QString kDeleteQuestion = QStringLiteral("Biztosan töröli a tételt?");
inline const QString kChoosePartner = QStringLiteral("Kérem válasszon egy partnert!");
inline const QString kFillOwnerShare = QStringLiteral("Kérem a tulajdoni hányadot kitölteni!");
inline const QString kFillPayingShare = QStringLiteral("Kérem a kktg fiz. hányadot kitölteni!");
inline const QString kStartAfterEnd = QStringLiteral("Az érvényesség kezdete későbbi mint az érvényesség vége!");

// ---- The check of validity periods.

struct ValidityRow {
    QDate start; // null: open
    QDate end;   // null: open
    Decimal share;
};

struct ConsistencyResult {
    enum Outcome { Consistent, StartNotBeforeEnd, Inconsistent };
    Outcome outcome = Consistent;
    QDate failedDay; // the first probe day that failed (Inconsistent only)
};

// Probes the days where the set of valid rows changes (each start and end, and the days
// beside them inside the covered span) in the order of `rows`, and sums the shares of the
// rows valid on each: a probe passes when 99.99 < sum < 100.01, or, with `emptyDaysAllowed`,
// when the sum is 0. A row whose start is not earlier than its end stops the check.
ConsistencyResult CheckValidity(const QList<ValidityRow> &rows, bool emptyDaysAllowed);

// The question after a failed check: the day in the system's short date format.
QString OwnersInconsistentQuestion(const QDate &day);
QString ProxiesInconsistentQuestion(const QDate &day);

// ---- Ownership links.

// "Partner státusza" of the owner dialog.
enum class OwnerStatus { OwnerAndPayer = 0, PayerOnly = 1, OwnerOnly = 2 };
OwnerStatus StatusFromShares(const Decimal &ownerShare, const Decimal &payingShare);

struct OwnerLink {
    qint64 id = 0;
    qint64 partnerId = 0;
    QString partnerName;
    Decimal ownerShare;  // per cent
    Decimal payingShare; // per cent
    QDate start, end;
};

// Every link of the unit, deleted ones on the partner detail page included, by start date
// and ownership share.
QList<OwnerLink> ListOwners(const QSqlDatabase &estate, qint64 unitId);
QList<ValidityRow> OwnerValidityRows(const QList<OwnerLink> &links);

struct OwnerEntry {
    qint64 partnerId = 0;
    OwnerStatus status = OwnerStatus::OwnerAndPayer;
    Decimal ownerShare;  // ignored (written 0) for PayerOnly
    Decimal payingShare; // ignored (written 0) for OwnerOnly
    QDate start;
};

// The plain messages that keep the owner dialog open, in the order shown; empty when it may close.
QStringList CheckOwnerEntry(const OwnerEntry &entry);

// Whether adding this entry to a unit whose list holds `existingLinks` rows asks to end
// the previous owners' links: never for the first link nor for a payer only.
bool AsksToClosePrevious(int existingLinks, OwnerStatus status);

// Adds the link (open end). With `closePrevious`, first ends on the day before the new
// start every link of the unit that began before it and is still open on it. One transaction.
qint64 AddOwner(const QSqlDatabase &estate, qint64 unitId, const OwnerEntry &entry, bool closePrevious);
// Rewrites partner, shares and start of a link; its end stays.
void UpdateOwner(const QSqlDatabase &estate, qint64 linkId, qint64 unitId, const OwnerEntry &entry);

// Ends the link on `end`, and the unit's standing proxy valid that day with it (only when the
// unit has an ownership-share value). Returns the information about the ended proxy, if any.
// One transaction.
std::optional<QString> EndOwner(const QSqlDatabase &estate, qint64 unitId, qint64 linkId, const QDate &end);
void ReopenOwner(const QSqlDatabase &estate, qint64 linkId);
void DeleteOwner(const QSqlDatabase &estate, qint64 linkId);

// The live unit the partner is linked to on `day` (of several the smallest id): id and name.
struct OwnedUnit {
    qint64 id = 0;
    QString name;
};
std::optional<OwnedUnit> UnitOfPartnerOn(const QSqlDatabase &estate, qint64 partnerId, const QDate &day);

// ---- Owners of the units on a day.

// A link that is not deleted, with its partner.
struct UnitOwner {
    qint64 linkId = 0;
    qint64 unitId = 0;
    qint64 partnerId = 0;
    bool partnerFound = false; // the partner's row exists; its name and default title are read from it
    bool named = false;        // the partner's row holds a name (empty is a name, NULL is none)
    QString partnerName;       // empty without one
    std::optional<qint64> partnerTitleId; // partner_jogcim_id
    Decimal ownerShare;  // per cent
    Decimal payingShare; // per cent
    QDate start, end;    // both inclusive; null: open
};

// Whether the link runs on `day`: a link without a start or end date is open on that side.
bool RunsOn(const UnitOwner &owner, const QDate &day);

// The links of every unit that are not deleted and run on `day`, in one read: by unit, then by
// the partner's name as the server orders names, by partner, and in the order they were recorded.
QList<UnitOwner> OwnersOn(const QSqlDatabase &estate, const QDate &day);
// The same at a moment of a day: a date counts as its midnight, so a link that ends on the
// moment's day no longer runs unless the moment is midnight.
QList<UnitOwner> OwnersAt(const QSqlDatabase &estate, const QDateTime &moment);
// Every link that is not deleted, whatever days it runs, in the same order.
QList<UnitOwner> AllOwners(const QSqlDatabase &estate);

// Sorts links by unit, then by ownership share, then in the order they were recorded.
enum class ShareOrder { LargestFirst, SmallestFirst };
void SortByShare(QList<UnitOwner> &owners, ShareOrder order);

// The information shown when ending an owner's link ended a proxy too.
QString ProxyEndedInfo(const QString &proxyName);

} // namespace ownership
