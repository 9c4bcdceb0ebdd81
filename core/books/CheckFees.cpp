/*
 * Builds a fixed table of 256 postal-cheque fees indexed by ledger title, which LoadCheckFees
 * fills from the jogcim rows not marked deleted and CheckFeeOf reads to pick the fee due at a
 * given moment.
 */
#include "core/books/CheckFees.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

CheckFeeTable LoadCheckFees(const QSqlDatabase &estate, const QDateTime &now)
{
    CheckFeeTable fees;
    for (CheckFee &fee : fees)
        fee.feeDate = now;
    db::RowReader query(db::Exec(estate, QStringLiteral("SELECT jogcim_id, jogcim_csekkdij_datum, jogcim_csekkdij_1, "
                                                        "jogcim_csekkdij_2, jogcim_csekkdij_nev FROM jogcim "
                                                        "WHERE jogcim_torolve IS NULL")));
    while (query.next()) {
        const qint64 id = query.integer("jogcim_id");
        // Identifiers outside 0..255 have no slot in the table and are skipped.
        if (id < 0 || id > 255)
            continue;
        CheckFee &fee = fees[static_cast<std::size_t>(id)];
        // A NULL date becomes an invalid QDateTime, which CheckFeeOf treats as already passed, so
        // secondFee applies.
        fee.feeDate = query.isNull("jogcim_csekkdij_datum") ? QDateTime() : query.dateTime("jogcim_csekkdij_datum");
        fee.firstFee = query.int32("jogcim_csekkdij_1");
        fee.secondFee = query.int32("jogcim_csekkdij_2");
        fee.name = query.text("jogcim_csekkdij_nev");
    }
    return fees;
}

CheckFeeDue CheckFeeOf(const CheckFeeTable &fees, qint64 titleId, const QDateTime &when)
{
    if (titleId < 0 || titleId > 255)
        return {};
    const CheckFee &fee = fees[static_cast<std::size_t>(titleId)];
    // A moment one second before feeDate gives firstFee; feeDate itself or any later moment gives
    // secondFee.
    const bool fromFeeDate = !fee.feeDate.isValid() || when >= fee.feeDate;
    return {fromFeeDate ? fee.secondFee : fee.firstFee, fee.name};
}
