#pragma once

#include <QDate>
#include <QString>

// A date as every window, list and print of the program writes it: "2024.03.15."
// ("" for a null date).
QString DateText(const QDate &date);
