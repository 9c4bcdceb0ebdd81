#pragma once

#include "reports/Statistics.h"

#include <QDate>

class TfrmBrowse;

// Shows a statistics list just built into the list window's table: warns first when the
// transfers between the money accounts do not cancel out, then shows the list with its
// title and period on the screen, the print and the spreadsheet.
void ShowStatisticsList(TfrmBrowse *browse, const reports::StatisticsRun &run, const QDate &from, const QDate &to);
