#include "core/text/DateText.h"

QString DateText(const QDate &date)
{
    if (date.isNull())
        return {};
    return date.toString(QStringLiteral("yyyy.MM.dd."));
}
