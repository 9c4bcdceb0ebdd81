#pragma once

// Registers the menu actions and windows of the application core.
void RegisterCoreMenuActions();
