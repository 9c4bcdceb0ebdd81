#include "bank/TextLayoutDetect.h"

#include <QString>

int DetectTextFormat(const StatementTextFile &file)
{
    const int n = file.count();
    if (n < 2)
        return kUnrecognisedLayout;
    const QString l1 = file.line(1);
    const QString l2 = file.line(2);
    const QString u1 = file.utf8Line(1);

    if (l1 == QStringLiteral("Könyvelés dátuma;Értéknap;Számlaszám;Partner neve;Partner számlaszáma;Összeg;"
                             "Terhelés vagy jóváírás (T/J);Tranzakció típusa;Közlemény"))
        return 1;
    if (l1.startsWith(QStringLiteral("\"117")))
        return 2;
    if (l1 == QStringLiteral("Könyvelt tételek;;;;;;;;"))
        return 3;
    if (l1.contains(QStringLiteral("Számlaszám;Devizanem;Értéknap;Tranzakció típusa;Partner neve;Partner számlaszáma;"
                                   "Összeg;Közlemény"))
        || l1.contains(QStringLiteral("\"Számlaszám\";\"Devizanem\";\"Értéknap\";\"Tranzakció típusa\";\"Partner neve\";"
                                      "\"Partner számlaszáma\";\"Összeg\";\"Közlemény\"")))
        return 4;
    if (l1.contains(QStringLiteral("Adatok")))
        return 5;
    if (u1.startsWith(QStringLiteral("?Számlatörténet")) && file.utf8Line(2).startsWith(QStringLiteral("Időszak"))) {
        if (n < 4)
            return kUnrecognisedLayout;
        return file.utf8Line(4).contains(QStringLiteral("Ellenoldali másodlagos")) ? 15 : 16;
    }
    if (n > 9 && l2.startsWith(QStringLiteral("CIB Bank Zrt;")))
        return 6;
    if (n > 9 && l1.startsWith(QStringLiteral(";Számla:")))
        return 17;
    if (l1.startsWith(QStringLiteral("Számlaszám;")) && l2.startsWith(QStringLiteral("Kezdő dátum;")))
        return 7;
    if (l1.contains(QStringLiteral("Dátum;Összeg;Dnem;Partner;Közlemény;Tranzakció neve;Ellenszámla")))
        return 8;
    const QString ownAccountHeader =
        QStringLiteral("Saját számla neve;Saját számla számlaszáma;Tranzakció azonosítója;Tranzakció típusa;Partner megnevezése;");
    if (u1.contains(ownAccountHeader))
        return 9;
    if (l1.contains(ownAccountHeader))
        return 14;
    if (u1.startsWith(QStringLiteral("könyvelés dátuma")))
        return 10;
    if (l1.contains(QStringLiteral("Saját számla neve\tSaját számla számlaszáma\tTranzakció azonosítója\tTranzakció típusa\t"
                                   "Partner megnevezése")))
        return 11;
    if (l1.startsWith(QStringLiteral("11")) && l2.startsWith(QStringLiteral("12")))
        return 12;
    if (l1.contains(QStringLiteral("\"Tranzakció dátuma\";\"Megbízó számlaszáma\";\"Megbízó neve\";\"Címzett számlaszáma\";"
                                   "\"Címzett neve\";\"Tranzakció összege\";\"Devizanem\";\"Megjegyzés\"")))
        return 13;
    if (l1.contains(QStringLiteral("Tranzakció dátuma;Megbízó számlaszáma;Megbízó neve;Címzett számlaszáma;Címzett neve;"
                                   "Tranzakció összege;Devizanem;Megjegyzés;")))
        return 18;
    return kUnrecognisedLayout;
}
