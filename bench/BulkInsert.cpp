/*
 * Builds multi-row INSERT text for BulkInsert and sends it through db::Exec once it reaches
 * m_maxBytes or on finish(), plus the Sql helpers that turn values into SQL literals.
 */
#include "bench/BulkInsert.h"

#include "core/db/Db.h"

namespace bench {

BulkInsert::BulkInsert(QSqlDatabase database, const QString &columns, int maxBytes)
    : m_database(std::move(database))
    , m_head(QStringLiteral("INSERT INTO ") + columns + QStringLiteral(" VALUES "))
    , m_maxBytes(maxBytes)
{
}

void BulkInsert::add(std::initializer_list<QString> literals)
{
    if (m_pending == 0) {
        m_text = m_head;
        // Each batch restarts from the head; the spare room covers the last row, which may carry
        // the text past m_maxBytes.
        m_text.reserve(m_maxBytes + 4096);
    } else {
        m_text += QLatin1Char(',');
    }
    m_text += QLatin1Char('(');
    bool first = true;
    for (const QString &literal : literals) {
        if (!first)
            m_text += QLatin1Char(',');
        m_text += literal;
        first = false;
    }
    m_text += QLatin1Char(')');
    ++m_pending;
    ++m_rows;
    // The row that takes the text to the limit is sent with it, so a statement may exceed maxBytes
    // by one row.
    if (m_text.size() >= m_maxBytes)
        flush();
}

void BulkInsert::finish()
{
    flush();
}

void BulkInsert::flush()
{
    if (m_pending == 0)
        return;
    db::Exec(m_database, m_text);
    m_pending = 0;
    m_text.clear();
}

QString SqlText(const QString &text)
{
    return text.isNull() ? kSqlNull : db::QuoteText(text);
}

QString SqlDate(const QDate &date)
{
    return date.isValid() ? QLatin1Char('\'') + date.toString(Qt::ISODate) + QLatin1Char('\'') : kSqlNull;
}

QString SqlDateTime(const QDateTime &moment)
{
    return moment.isValid() ? QLatin1Char('\'') + moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QLatin1Char('\'')
                            : kSqlNull;
}

QString SqlAmount(const Decimal &amount)
{
    return amount.toString();
}

QString SqlInt(qint64 value)
{
    return QString::number(value);
}

QString SqlIdOrNull(qint64 id)
{
    return id > 0 ? QString::number(id) : kSqlNull;
}

} // namespace bench
