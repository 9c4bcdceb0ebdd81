#pragma once

#include "core/text/Decimal.h"
#include "core/db/SqlLiterals.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <optional>

// Reading the fields of a document's rows as the documents write them.
namespace webexport {

// The field's text: "" for NULL.
inline QString Text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// A number field in its shortest exact form with a point ("1500", "-12.5"); "0" for NULL.
inline QString Amount(const QVariant &value)
{
    return Decimal::fromSql(value).toString();
}

// A number's text written from its last character to its first into a buffer held in the
// object: documents hold hundreds of thousands of numbers, and most go straight into an item
// without a QString.
class DigitsView {
public:
    QStringView view() const { return QStringView(m_buffer + m_begin, kSize - m_begin); }

protected:
    void put(char16_t c) { m_buffer[--m_begin] = c; }
    void putWhole(quint64 magnitude)
    {
        do {
            put(char16_t(u'0' + magnitude % 10));
            magnitude /= 10;
        } while (magnitude != 0);
    }
    static quint64 Magnitude(qint64 value) { return value < 0 ? 0 - quint64(value) : quint64(value); }

private:
    static constexpr qsizetype kSize = 24; // 20 digits, a point, two decimals and a sign at most
    char16_t m_buffer[kSize];
    qsizetype m_begin = kSize;
};

// An integer's text as QString::number writes it.
class NumberView : public DigitsView {
public:
    explicit NumberView(qint64 value)
    {
        putWhole(Magnitude(value));
        if (value < 0)
            put(u'-');
    }
};

inline QString NumberText(qint64 value)
{
    return NumberView(value).view().toString();
}

// An amount of whole fillér as Decimal::toString writes it ("12500.5", "100", "-0.01").
class FillerView : public DigitsView {
public:
    explicit FillerView(qint64 filler)
    {
        const quint64 magnitude = Magnitude(filler);
        const unsigned cents = unsigned(magnitude % 100);
        if (cents != 0) {
            if (cents % 10 != 0)
                put(char16_t(u'0' + cents % 10));
            put(char16_t(u'0' + cents / 10));
            put(u'.');
        }
        putWhole(magnitude / 100);
        if (filler < 0)
            put(u'-');
    }
};

// A decimal as Decimal::toString writes it; an amount of whole fillér (every amount of the
// documents) without a QString of its own.
class AmountView {
public:
    explicit AmountView(const Decimal &value)
    {
        static const Decimal kLimit(qint64(10000000000000000));
        if (value.scale() <= 2 && value.abs() < kLimit)
            m_filler.emplace(value.toFiller());
        else
            m_text = value.toString();
    }
    QStringView view() const { return m_filler ? m_filler->view() : QStringView(m_text); }

private:
    std::optional<FillerView> m_filler;
    QString m_text;
};

// A date as DateToDotText writes it, without its formatting machinery and, for the
// years of four digits, without a QString: documents hold tens of thousands of dates.
class DateView {
public:
    explicit DateView(const QDate &date)
    {
        int year = 0, month = 0, day = 0;
        date.getDate(&year, &month, &day);
        if (!date.isValid() || year < 1000 || year > 9999) {
            m_other = DateToDotText(date);
            return;
        }
        const char16_t text[11] = {char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
                                   char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10), u'.',
                                   char16_t(u'0' + month / 10), char16_t(u'0' + month % 10), u'.',
                                   char16_t(u'0' + day / 10), char16_t(u'0' + day % 10), u'.'};
        std::copy(std::begin(text), std::end(text), m_text);
        m_size = 11;
    }
    QStringView view() const { return m_size ? QStringView(m_text, m_size) : QStringView(m_other); }

private:
    char16_t m_text[11];
    qsizetype m_size = 0;
    QString m_other;
};

inline QString DotDate(const QDate &date)
{
    return DateView(date).view().toString();
}

// A date or date-time field as "yyyy.mm.dd."; "NULL" for NULL.
inline QString DotDate(const QVariant &value)
{
    if (value.isNull())
        return DateToDotText(QDate());
    if (value.typeId() == QMetaType::QDateTime)
        return DotDate(value.toDateTime().date());
    return DotDate(value.toDate());
}

} // namespace webexport
