#include "core/estate/ParameterSettings.h"

#include "core/estate/EstateParams.h"
#include "core/text/TextUtils.h"

namespace {

QString Flag(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace

PrintSettings CurrentPrintSettings(const EstateSettings &s)
{
    PrintSettings p;
    p.fontSize = s.printFontSize;
    p.estateAgent = s.estateAgent;
    p.standardMessage = s.printStandardReportMessage;
    p.message = s.footnote;
    p.hidePartnerData = s.basicPartnerHandling;
    return p;
}

void SavePrintSettings(const QSqlDatabase &estate, EstateSettings &s, const PrintSettings &p)
{
    const std::array<QString, 4> pieces = SplitIntoFourPieces(p.message);
    WriteEstateParams(estate,
                      {
                          {QStringLiteral("common_expense_footnote"), pieces[0]},
                          {QStringLiteral("common_expense_footnote2"), pieces[1]},
                          {QStringLiteral("common_expense_footnote3"), pieces[2]},
                          {QStringLiteral("common_expense_footnote4"), pieces[3]},
                          {QStringLiteral("estate_agent"), p.estateAgent},
                          {QStringLiteral("print_font_size"), QString::number(p.fontSize)},
                          {QStringLiteral("print_standard_report_message"), Flag(p.standardMessage)},
                          {QStringLiteral("basic_partner_handling"), Flag(p.hidePartnerData)},
                      });
    s.printFontSize = p.fontSize;
    s.estateAgent = p.estateAgent;
    s.printStandardReportMessage = p.standardMessage;
    s.footnote = pieces[0] + pieces[1] + pieces[2] + pieces[3];
    s.basicPartnerHandling = p.hidePartnerData;
}
