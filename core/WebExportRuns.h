#pragma once

class TdmPartner;

// Export of every condominium at start-up (when the start-up export is not skipped).
void ExportAllEstates(TdmPartner &dm);

// The export at shut-down of the condominiums due for it; it never reports anything.
void AutoWebExport(TdmPartner &dm);
