#pragma once

class QWidget;

// Which partners the picker starts with.
enum class PartnerPickerFilter {
    Unchanged, // the type ticks the window starts with: none, that is every partner
    Owners,    // owners only (TfrmPartner::SetToOwners)
    NotOwners, // every type but owners (TfrmPartner::SetToNotOwners)
};

// Shows the partner list as a modal picker owned by `owner` and returns its result: 1 when
// a partner was picked ("OK"), otherwise 2 ("Mégse") or 0 (closed). An open partner list is
// closed first, since a window that is already shown cannot become modal.
//
// The caller holds its own use of the data module's "qryPartner" around the call and, on
// 1, reads the picked partner from its current row:
//
//   dmPartner->OpenTables("qryPartner");
//   if (ShowPartnerPicker(this, PartnerPickerFilter::Owners) == 1)
//       id = dmPartner->datasets().currentValue("qryPartner", "partner_id");
//   dmPartner->CloseTables("qryPartner");
int ShowPartnerPicker(QWidget *owner, PartnerPickerFilter filter = PartnerPickerFilter::Unchanged);
