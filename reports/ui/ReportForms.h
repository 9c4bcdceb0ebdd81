#pragma once

// Registers the windows of balances, reports and invoicing so the main menu can open them.
void RegisterReportForms();
