#pragma once

// The readers of one transaction element of each XML statement kind. Each fills the line
// with what it finds and answers true when it found everything it needs; each fault adds its
// message (a plain box's text) as it is met.

#include "bank/Statement.h"

#include <pugixml.hpp>

#include <QDate>
#include <QStringList>

bool ReadBankStatementItem(const pugi::xml_node &item, const QDate &statementDate, StatementLine &line, QStringList &messages);
// kind xml_statement_kinds::kCamt053 (statement) or kCamt052 (account report); an amount that cannot be read throws
// StatementReadingStopped.
bool ReadCamtEntry(const pugi::xml_node &entry, int kind, StatementLine &line, QStringList &messages);
bool ReadReportItem(const pugi::xml_node &item, const QDate &statementDate, StatementLine &line, QStringList &messages);

// The part of text between "<narr>" and "</narr>"; the whole text when either is missing.
QString ExtractNarrText(const QString &text);
