#pragma once

#include <QString>

#include <optional>

class QWidget;
class WindowContext;

// Which partners the picker starts with.
enum class PartnerPickerFilter {
    Unchanged, // the type ticks the window starts with: none, that is every partner
    Owners,    // owners only (TfrmPartner::SetToOwners)
    NotOwners, // every type but owners (TfrmPartner::SetToNotOwners)
};

// The partner chosen in the picker, as the callers use it.
struct PickedPartner {
    qint64 id = 0;
    QString name;
    std::optional<qint64> titleId; // the partner's default ledger title; none when not set
    int typeId = 0;                 // partner_tip_id: 1 owner
};

// Shows the partner list as a modal picker owned by `owner` and returns the partner picked
// with "OK"; nothing after "Mégse" or closing. An open partner list is closed first, since
// a window that is already shown cannot become modal. The picker takes and gives back its
// own use of the shared "qryPartner": the caller holds none.
std::optional<PickedPartner> ShowPartnerPicker(const WindowContext &context, QWidget *owner,
                                               PartnerPickerFilter filter = PartnerPickerFilter::Unchanged);
// The same in the running program's context, for the windows that do not have one of their own.
std::optional<PickedPartner> ShowPartnerPicker(QWidget *owner,
                                               PartnerPickerFilter filter = PartnerPickerFilter::Unchanged);
