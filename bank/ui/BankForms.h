#pragma once

// Registers the windows of the bank and cash desk so the main menu can open them.
void RegisterBankForms();
