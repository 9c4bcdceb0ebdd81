#pragma once

#include "core/books/DueDates.h"
#include "register/Allocation.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Recording an allocation: the prices become a numbered allocation in kktg_leoszt, the
// obligation periods running on the start day end the day before, and every live unit gets
// an open period from the start day with its amounts (tulajkktg, tulajkktg_tetel).

// The two latest distinct start days of all obligation periods, whichever window wrote
// them; an invalid date where there is none.
struct PeriodStarts {
    QDate latest;
    QDate previous;
};
PeriodStarts LoadPeriodStarts(const QSqlDatabase &estate);

struct RecordedAllocation {
    // Why nothing was written: the start is not later than the second-latest period start,
    // or a price does not fit the stored allocation.
    std::optional<QString> refusal;
    int runNumber = 0; // kktg_leoszt_leoszt_num of the new allocation
    int periods = 0;   // periods opened
};

// Records the allocation from `start`, in one transaction; a failing statement throws
// db::DbError and leaves everything as it was.
//
// A start later than the latest period start begins a new allocation: the running
// allocation and every period still running on `start` end the day before. A start after
// the second-latest period start P but not after the latest replaces the running
// allocation: the periods and allocation rows starting on or after `start` are removed, those
// that began on P end the day before `start`, and so does anything else still running then.
RecordedAllocation RecordAllocation(const QSqlDatabase &estate, const AllocationPrices &prices, const QDate &start);

// The first charge of an allocation from `start`: the due date of its month, or of the next
// month when `start` is later than that.
QDate FirstChargeDate(const DueDateRules &rules, const QDate &start);
