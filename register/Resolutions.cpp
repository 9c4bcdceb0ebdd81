/*
 * Validates and stores general-meeting resolutions in table hatarozat. ParseShare is the one rule
 * for a typed share: CheckResolution applies it for the dialog's checks, and ShareBinding applies
 * it again while binding and throws on text the check would refuse. Values builds the bound list
 * in the column order that both InsertResolution and UpdateResolution use, UpdateResolution adding
 * the id at the end. ListResolutions reads NULL shares as empty optionals, which InputOf turns
 * back into empty strings. LoadShareUnit reads the unit text and falls back to kDefaultShareUnit
 * with a notice.
 */
#include "register/Resolutions.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/db/SqlLiterals.h"
#include "core/text/TextUtils.h"

#include <stdexcept>

namespace {

// Allocation ratio 2 is the ownership share, the unit of the votes.
constexpr int kOwnershipRatioId = 2;
// kShareMax has five digits.
constexpr int kShareMaxDigits = 5;

// An invalid date binds as a typed null QDate, so the column gets NULL.
QVariant DateValue(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

// Text that passed CheckResolution never throws here; an empty share binds as a null int.
QVariant ShareBinding(const QString &text)
{
    const ShareValue share = ParseShare(text);
    if (!share.valid)
        throw std::invalid_argument("share is not a stored number: " + text.toStdString());
    return share.value ? QVariant(*share.value) : QVariant(QMetaType::fromType<int>());
}

// Bound values in the order title, number, four shares, validity start, meeting date, text, execution.
QVariantList Values(const ResolutionInput &input)
{
    QVariantList values{input.title, input.number};
    for (const QString &share : input.shares)
        values.append(ShareBinding(share));
    values << DateValue(input.validFrom) << DateValue(input.meetingDate) << input.text << input.execution;
    return values;
}

// NULL becomes an empty optional, so a missing share stays apart from 0.
std::optional<int> OptionalInt(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toInt();
}

} // namespace

// Examples: "" is valid without a value; "007" is 7; "000" strips to "" and is 0; "0000012" is 12,
// since leading zeros do not count toward the five digits; "123456" fails the digit limit before
// toInt runs; "32768" fails against kShareMax.
ShareValue ParseShare(const QString &text)
{
    if (text.isEmpty())
        return {true, std::nullopt};
    if (!IsAllDigits(text))
        return {};
    const QString digits = StripLeadingZeros(text);
    if (digits.size() > kShareMaxDigits)
        return {};
    const int value = digits.isEmpty() ? 0 : digits.toInt();
    if (value > kShareMax)
        return {};
    return {true, value};
}

ResolutionInput InputOf(const Resolution &resolution)
{
    ResolutionInput input;
    input.title = resolution.title;
    input.number = resolution.number;
    input.meetingDate = resolution.meetingDate;
    input.validFrom = resolution.validFrom;
    for (int i = 0; i < kShareCount; ++i)
        input.shares[i] = resolution.shares[i] ? QString::number(*resolution.shares[i]) : QString();
    input.text = resolution.text;
    input.execution = resolution.execution;
    return input;
}

std::optional<ResolutionFault> CheckResolution(const ResolutionInput &input)
{
    if (input.title.isEmpty())
        return ResolutionFault{ResolutionFault::Title, Share::Present, kResolutionTitleEmpty};
    // Example: present 60 with yes 40, no 15, abstained 5 passes; all four empty pass as 0 = 0;
    // present empty with yes 10 fails the sum.
    std::array<int, kShareCount> values{};
    for (int i = 0; i < kShareCount; ++i) {
        const ShareValue share = ParseShare(input.shares[i]);
        if (!share.valid)
            return ResolutionFault{ResolutionFault::ShareBox, Share(i), kShareFormatError};
        values[i] = share.value.value_or(0);
    }
    const int votes = values[int(Share::Yes)] + values[int(Share::No)] + values[int(Share::Abstained)];
    if (values[int(Share::Present)] != votes)
        return ResolutionFault{ResolutionFault::Sum, Share::Present, kSharesDoNotAddUp};
    return std::nullopt;
}

QList<Resolution> ListResolutions(const QSqlDatabase &estate)
{
    // The share columns in the order of Share.
    static const char *const kShareColumns[kShareCount] = {"jelenlevok", "jelenlevok_igen", "jelenlevok_nem",
                                                           "jelenlevok_tartozkodott"};
    // LEFT with the bound kResolutionListTextLength gives listText next to the whole text. Rows
    // with hatarozat_torolve set are skipped.
    db::RowReader query(db::Exec(estate, QStringLiteral(
        "SELECT id, hatarozat_nev, hatarozat_szama, kozgyules_idopontja, hatarozat_erv_kezd, "
        "jelenlevok, jelenlevok_igen, jelenlevok_nem, jelenlevok_tartozkodott, "
        "hatarozat_szoveg, LEFT(hatarozat_szoveg, ?) AS list_text, vegrehajtas "
        "FROM hatarozat WHERE hatarozat_torolve IS NULL ORDER BY kozgyules_idopontja, id"),
        {kResolutionListTextLength}));
    QList<Resolution> result;
    while (query.next()) {
        Resolution r;
        r.id = query.integer("id");
        r.title = query.text("hatarozat_nev");
        r.number = query.text("hatarozat_szama");
        r.meetingDate = query.date("kozgyules_idopontja");
        r.validFrom = query.date("hatarozat_erv_kezd");
        for (int i = 0; i < kShareCount; ++i)
            r.shares[i] = OptionalInt(query.value(kShareColumns[i]));
        r.text = query.text("hatarozat_szoveg");
        r.listText = query.text("list_text");
        r.execution = query.text("vegrehajtas");
        result.append(r);
    }
    return result;
}

qint64 InsertResolution(const QSqlDatabase &estate, const ResolutionInput &input)
{
    const QSqlQuery query = db::Exec(estate, QStringLiteral(
        "INSERT INTO hatarozat (hatarozat_nev, hatarozat_szama, jelenlevok, jelenlevok_igen, jelenlevok_nem, "
        "jelenlevok_tartozkodott, hatarozat_erv_kezd, kozgyules_idopontja, hatarozat_szoveg, vegrehajtas) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        Values(input));
    // The new row's id is read from the insert's lastInsertId.
    return query.lastInsertId().toLongLong();
}

void UpdateResolution(const QSqlDatabase &estate, qint64 id, const ResolutionInput &input)
{
    QVariantList values = Values(input);
    values.append(id);
    db::Exec(estate, QStringLiteral(
        "UPDATE hatarozat SET hatarozat_nev = ?, hatarozat_szama = ?, jelenlevok = ?, jelenlevok_igen = ?, "
        "jelenlevok_nem = ?, jelenlevok_tartozkodott = ?, hatarozat_erv_kezd = ?, kozgyules_idopontja = ?, "
        "hatarozat_szoveg = ?, vegrehajtas = ? WHERE id = ?"),
        values);
}

void DeleteResolution(const QSqlDatabase &estate, qint64 id)
{
    // The row is removed outright rather than marked in hatarozat_torolve.
    db::Exec(estate, QStringLiteral("DELETE FROM hatarozat WHERE id = ?"), {id});
}

ShareUnit LoadShareUnit(const QSqlDatabase &estate)
{
    db::RowReader query(db::Exec(estate,
                                 QStringLiteral("SELECT kktg_leoszt_arany_me FROM kktg_leoszt_arany "
                                                "WHERE kktg_leoszt_arany_id = ?"),
                                 {kOwnershipRatioId}));
    // Only the first row is read; on success the notices stay empty.
    if (query.next())
        return {query.text("kktg_leoszt_arany_me"), {}};
    return {kDefaultShareUnit, {ErrorNotice(kShareUnitMissing)}};
}

QString ResolutionDateText(const QDate &date)
{
    // An invalid date gives "" instead of being formatted.
    return date.isValid() ? DateToDotText(date) : QString();
}
