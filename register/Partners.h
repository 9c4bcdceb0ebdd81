#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

struct PartnerDetails;

// The partners of a condominium (table partner): owners, service providers and suppliers.
// Database errors are thrown as db::DbError.

// Column sizes of the partner's own texts.
inline constexpr int kPartnerNameLength = 64;
inline constexpr int kPartnerPhoneLength = 16;
inline constexpr int kPartnerEmailLength = 64;
inline constexpr int kPartnerTaxNumberLength = 16;

// The two partners every condominium comes with; bank posting finds them by name.
inline const QString kPostalChequePartner = QStringLiteral("Postai csekkbefizetések");
inline const QString kUnknownBankPartner = QStringLiteral("Ismeretlen banki befizetések");

// A partner whose name is exactly one of the two is built in: it is neither changed nor deleted.
bool IsBuiltInPartnerName(const QString &name);

// What the partner dialog edits. Identifiers below 1 mean "not chosen".
struct PartnerData {
    QString name;
    QString phone;     // partner_kod, "Telefonszám"
    QString email;
    QString taxNumber;
    qint64 titleId = 0; // the partner's default ledger title, "Banki jogcíme"
    int typeId = 0;
};

// The dialog's fields, for focusing the one a check refuses.
enum class PartnerField { Name, Phone, Email, TaxNumber, Type, Title };

struct PartnerCheckFailure {
    PartnerField field;
    QString message; // shown by ShowError
};

// The dialog's checks in order; the first that fails, or nothing.
std::optional<PartnerCheckFailure> CheckPartner(const PartnerData &data);

// Stores a new partner with its details (mailing address, phone numbers and identification
// rules) as one piece: when any row fails, nothing is stored. Returns the new partner_id.
qint64 AddPartner(const QSqlDatabase &estate, const PartnerData &data);
qint64 AddPartner(const QSqlDatabase &estate, const PartnerData &data, const PartnerDetails &details);

// Stores the dialog's values over a partner's; a built-in partner is left alone (false).
bool UpdatePartner(const QSqlDatabase &estate, qint64 id, const PartnerData &data);

// The stored partner, or nothing when there is no row of that identifier.
std::optional<PartnerData> LoadPartner(const QSqlDatabase &estate, qint64 id);

// Why the partner cannot be deleted on day `today` (built in, an owner or payer of a unit,
// a standing proxy), as the warning to show; nothing when it can be.
std::optional<QString> PartnerDeleteRefusal(const QSqlDatabase &estate, qint64 id, const QDate &today);

// Deletes the partner softly at time `at`, together with its live account and transaction
// rules; its remark and partner-name rules, addresses, phones and past links stay.
void DeletePartner(const QSqlDatabase &estate, qint64 id, const QDateTime &at);

struct PartnerType {
    int id = 0;
    QString name;
};

// The partner types of the common database, in table order.
QList<PartnerType> LoadPartnerTypes(const QSqlDatabase &common);
