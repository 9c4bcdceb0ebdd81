#include "core/text/DateText.h"

QString DateText(const QDate &date)
{
    if (date.isNull())
        return {};
    // The usual years are written here: lists and prints hold tens of thousands of dates, and
    // the general date formatting reads its pattern anew for each.
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1000 || year > 9999)
        return date.toString(QStringLiteral("yyyy.MM.dd."));
    const char16_t text[11] = {char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10), u'.',
                               char16_t(u'0' + month / 10), char16_t(u'0' + month % 10), u'.',
                               char16_t(u'0' + day / 10), char16_t(u'0' + day % 10), u'.'};
    return QString(reinterpret_cast<const QChar *>(text), 11);
}
