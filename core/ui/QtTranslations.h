#pragma once

class QCoreApplication;
class QTranslator;

// Loads Qt's own Hungarian texts (file and print dialogs, standard buttons) into the
// application and makes Hungarian the default locale of its widgets (calendars), also when
// those texts are missing; the installed translator, or nullptr when they are missing.
QTranslator *InstallQtHungarian(QCoreApplication &app);
