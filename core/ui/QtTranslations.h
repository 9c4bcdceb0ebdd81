#pragma once

#include <QString>

class QCoreApplication;
class QTranslator;

// Makes Qt's own windows speak Hungarian on any desktop:
// - Hungarian is the default locale of the widgets (month and day names of calendars), also
//   when Qt's Hungarian texts are missing;
// - Qt's Hungarian texts (file and print dialogs, standard buttons) are loaded from
//   `translationsDir` (Qt's own folder when not given);
// - every file dialog, the program's own and those Qt opens itself (the print dialog's output
//   file), is Qt's dialog rather than the desktop's, and shows the dates and sizes of files
//   as the program writes them ("2026.12.13. 17:23", "83,52 KiB") whatever the system's
//   language, whole: its sizes, types and dates take the width of their texts, its names the
//   room beside them, and it opens as a window of the program (over its owner, inside the
//   screen) wide enough for them. The system's locale itself is left as it is, and with it how
//   numbers are read.
// Returns the installed translator, or nullptr when Qt's Hungarian texts are missing.
QTranslator *InstallQtHungarian(QCoreApplication &app, const QString &translationsDir = QString());
