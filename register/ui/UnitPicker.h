#pragma once

#include <QSqlRecord>

class QWidget;

// The units window as the modal unit picker of other windows.
//
// The caller holds its own use of the data module's qryAlbetetek for the whole call
// (dmPartner->OpenTables("qryAlbetetek") before, CloseTables after). The picker reuses a
// units window that is open but not on screen, or makes one owned by the caller (also
// when the units list is on screen, which then stays as it is), shows it with its "OK"
// and "Mégse" buttons and returns its modal result: 1 when a unit was chosen, whose row
// is then the current row of qryAlbetetek, 2 otherwise. The window is freed when it
// closes.
int ShowUnitPicker(QWidget *caller);

// The current row of qryAlbetetek (albetet_id, albetet_nev, ...); empty when none.
QSqlRecord PickedUnit();
