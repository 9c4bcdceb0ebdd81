#pragma once

// Registers the windows of the condominium register with the window registry.
void RegisterRegisterForms();
