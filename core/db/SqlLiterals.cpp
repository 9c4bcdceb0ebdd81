/*
 * Writes dates, integers, texts and byte sets as literal SQL text. Dates take the dotted
 * year.month.day. form, and a value that cannot be written becomes the unquoted word NULL.
 */
#include "core/db/SqlLiterals.h"

#include "core/db/Db.h"

namespace {

const QString kNull = QStringLiteral("NULL");

} // namespace

QString DateToDotText(const QDate &date)
{
    if (!date.isValid())
        return kNull;
    // Month and day are padded to two digits and the year is written as it is: 5 December 1999
    // gives "1999.12.05.".
    return QStringLiteral("%1.%2.%3.")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString DateToSqlLiteral(const QDate &date)
{
    if (!date.isValid())
        return kNull;
    return QLatin1Char('\'') + DateToDotText(date) + QLatin1Char('\'');
}

QString IntTextOrNull(const QString &text)
{
    bool ok = false;
    // The number is parsed and then written back, so "007" becomes 7 and " 42 " becomes 42.
    const int value = text.toInt(&ok, 10);
    return ok ? QString::number(value) : kNull;
}

QString SqlTextOrNull(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("''"))
        return kNull;
    return text;
}

QString ByteSetToSqlList(const ByteSet &set)
{
    QString list = QStringLiteral("(");
    // Members are listed in ascending order from 0 to 255.
    for (int i = 0; i < 256; ++i)
        if (set.test(static_cast<std::size_t>(i)))
            list += QString::number(i) + QLatin1Char(',');
    list.chop(1);
    return list + QLatin1Char(')');
}

int StrToIntOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QString QuotedText(const QString &text)
{
    return db::QuoteText(text);
}
