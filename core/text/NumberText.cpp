#include "core/text/NumberText.h"

#include <stdexcept>

QString CleanNumberText(const QString &text)
{
    static const QString kKept = QStringLiteral("-0123456789.");
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(','))
            result += QLatin1Char('.');
        else if (kKept.contains(c))
            result += c;
    }
    return result.isEmpty() ? QStringLiteral("0") : result;
}

QString CommaToPoint(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("0");
    QString result = text;
    return result.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString IncPaddedNumber(const QString &text, std::int64_t delta, int width)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    qint64 sum = 0;
    if (!ok || __builtin_add_overflow(value, static_cast<qint64>(delta), &sum))
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return QString::number(sum).rightJustified(width, QLatin1Char('0'));
}
