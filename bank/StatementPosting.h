#pragma once

#include "bank/Statement.h"
#include "bank/StatementCheck.h"
#include "bank/StatementStore.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Posting a bank statement: a money movement of kind "B" (header in pforgfej, one pforgtet
// row per item), the fees its items charge to units (kozoskoltseg kind 2 referring to the
// statement) and a mirror cash voucher for every item that moves the cash desk (title 42
// withdrawn from the bank: income voucher "L" with title 70; title 66 paid into the bank:
// expense voucher "K" with title 71; pforgfej_ruser_id 1, pforgfej_ref the statement).
// Posting a stored statement again rewrites its items, cancels its earlier mirror vouchers
// and replaces its fee charges; its own number stays.

// Judges the items (CheckStatement) and writes the statement with its fee charges and mirror
// vouchers in one transaction. Database errors are thrown as db::DbError and leave nothing
// behind. With a basis (what the window loaded) the posting is refused when another user has
// posted, changed or deleted the statement since; without one the statement stored under the
// number is rewritten.
StatementPostingResult PostStatementItems(const QSqlDatabase &estate, const StatementHeader &header,
                                          const QList<StatementItem> &items,
                                          const std::optional<StatementBasis> &basis = std::nullopt);

namespace postingtexts {
inline const QString kNoItems = QStringLiteral("Nincs sor rögzítve a kivonathoz!");
inline const QString kNoNumber = QStringLiteral("Nincs kitöltve a bizonylatszám!");
inline const QString kNoUnknownPartner = QStringLiteral("Internal error: 56330");
inline const QString kNoChequePartner = QStringLiteral("Internal error: 56331");
inline const QString kDateAfterStatement =
    QStringLiteral("A tétel dátuma nem lehet későbbi mint a kivonat dátuma!");
inline const QString kYearBeforeStatement =
    QStringLiteral("A tétel dátumának éve nem lehet korábbi mint a kivonat dátumának éve (");
inline const QString kUnknownPartnerWithUnit =
    QStringLiteral("Ismeretlen banki befizetések partnerhez nem szabad albetétet megadni!");
inline const QString kUnknownPartnerMissing = QStringLiteral(
    "Nincs megadva partner vagy albetét (ha a partner ismeretlen, válassza az  \"Ismeretlen banki befizetések\" partnert!");
inline const QString kChequePartnerWithUnit =
    QStringLiteral("Postai csekk befizetések partnerhez nem szabad albetétet megadni!");
inline const QString kChequePartnerMissing = QStringLiteral(
    "Nincs megadva partner vagy albetét (ha a partner ismeretlen, válassza az  \"Postai csekkbefizetések\" partnert!");
inline const QString kNoCashDesk = QStringLiteral(
    "Van házipénztárral kapcsolatos tétel, de nincs házipénztár rögzítve!\r\n A tétel házipénztári oldala hiányos lesz!");
inline const QString kCashPayment =
    QStringLiteral("A közös költség készpénz befizetés tételt nem lehet kiválasztani!\r\n");
inline const QString kCashTransfer =
    QStringLiteral("A házipénztár kiadás bankba / bevétel bankból tételeket nem lehet kiválasztani!\r\n");
inline const QString kBalanceCheck = QStringLiteral(
    "A bevitt adatok napló szerinti különbsége nem egyezik meg a rögzített jogcímek eredményszemléletű különbségével. "
    "\r\nKérjük ellenőrizze az egyes tételsorok előjelét és a hozzájuk rögzített jogcímeket! Hibás tételek: ");
inline const QString kMirrorsWritten =
    QStringLiteral("Voltak tételek amelyek a házipénztárat is érintették, ezek ott is rögzítve lettek.");
inline const QString kFeesWritten = QStringLiteral(
    "Voltak tételek amelyek plusz kötelezettséggel jártak, ezek rögzítve lettek az albetétekhez.");
} // namespace postingtexts
