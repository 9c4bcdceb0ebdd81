#include "bank/Statement.h"

void StatementLine::cutToWidths()
{
    tranzakcio.truncate(kStatementTextWidth);
    bankpartner.truncate(kStatementTextWidth);
    ellenszla.truncate(kStatementTextWidth);
}

QChar DirectionLetter(const StatementLine &line)
{
    return line.utalertek.signum() >= 0 ? QLatin1Char('B') : QLatin1Char('E');
}

StatementItem UnmatchedItemOf(const StatementLine &line)
{
    StatementItem item;
    item.datum = line.datum;
    item.partnernev = QStringLiteral("???");
    item.osszeg = line.utalertek.abs();
    item.elojel = line.utalertek.signum() >= 0 ? 1 : -1;
    item.ertek = line.utalertek;
    item.szoveg = line.tranzakcio;
    item.bankszla = line.ellenszla.trimmed();
    item.kivonatid = line.id;
    item.megjegyzes = line.kozlemeny;
    return item;
}
