#pragma once

class QCoreApplication;
class QTranslator;

// Loads Qt's own Hungarian texts (file and print dialogs, standard buttons) into the
// application and makes Hungarian the default locale of its widgets (calendars); the
// installed translator, or nullptr when the translation files are missing.
QTranslator *InstallQtHungarian(QCoreApplication &app);
