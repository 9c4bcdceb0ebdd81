#pragma once

#include <QString>

// Texts the statement readers give back, one per fault, and the summary after the reading;
// the statement window shows them in the plain message box.
namespace statement_messages {

inline QString WrongFieldCount() { return QStringLiteral("Hibás számú record a sorban!"); }
inline QString WrongRecordLength() { return QStringLiteral("Hibás record hossz a kivonatban!"); }
inline QString BadDate() { return QStringLiteral("Hibás dátum a kivonatban! A kivonat kiállításának dátuma lesz rögzítve!"); }
inline QString ShortDate(const QString &text)
{
    return QStringLiteral("Hibás dátum (") + text + QStringLiteral(") a tételsorban! A kivonat kiállításának dátuma lesz rögzítve!");
}
inline QString BadAmount() { return QStringLiteral("Hibás ár a tételsorban!"); }
inline QString ForeignCurrency() { return QStringLiteral("Nem HUF devizanem a tételek között!"); }
// A character no statement's text holds (NUL), at line (from 1) of the file.
inline QString UnfitCharacter(int line, char32_t character)
{
    const QString code = QStringLiteral("%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("Hibás karakter (U+%1) a file %2. sorában! A file nem olvasható be.").arg(code).arg(line);
}
inline QString ReadingHadFaults() { return QStringLiteral("Hiba történt a beolvasás során de a munkát folytatjuk."); }

} // namespace statement_messages
