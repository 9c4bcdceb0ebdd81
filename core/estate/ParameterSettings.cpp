/*
 * Builds the caption and the note of the standard-message switch from the web address, and moves
 * print settings between the in-memory EstateSettings and the estate_param table.
 * SavePrintSettings writes every setting through WriteEstateParams first and only then changes the
 * settings in memory, so a write that throws leaves memory unchanged.
 */
#include "core/estate/ParameterSettings.h"

#include "core/estate/EstateParams.h"
#include "core/text/TextUtils.h"

#include <QUrl>

namespace {

QString Flag(bool value)
{
    // The switches are stored as "T" or "F".
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace

QString StandardMessageCaption(const QString &webAddress)
{
    const QString tail = QStringLiteral(" oldallal kapcsolatos tájékoztató megjelenítése az egyenlegközlőn");
    const QString address = webAddress.trimmed();
    if (address.isEmpty())
        return QStringLiteral("A webes egyenleglekérdező") + tail;
    // A full URL gives its host. A bare name such as "egyenleg.example.org" has no scheme, so QUrl
    // finds no host and the trimmed address is used as it is.
    const QString host = QUrl(address).host();
    const QString site = host.isEmpty() ? address : host;
    static const QString kVowels = QStringLiteral("aáeéiíoóöőuúüű");
    // The Hungarian article is "Az" before a vowel and "A" otherwise, judged on the first
    // character in lower case. site cannot be empty here, because address is not.
    const QString article = kVowels.contains(site.at(0).toLower()) ? QStringLiteral("Az ") : QStringLiteral("A ");
    return article + site + tail;
}

QString StandardMessageAddressNote(const QString &webAddress)
{
    if (!webAddress.trimmed().isEmpty())
        return QString();
    return QStringLiteral("Nincs megadva a webes oldal címe (Karvo szerver név), ezért a tájékoztató nem jelenik "
                          "meg az egyenlegközlőn.");
}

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
    // The message is stored as four pieces under four keys. The footnote in memory is rebuilt from
    // the same pieces, so it matches what was stored even when that is shorter than p.message.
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
