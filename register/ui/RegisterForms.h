#pragma once

// Registers the windows of the condominium register so the main menu can open them.
void RegisterRegisterForms();
