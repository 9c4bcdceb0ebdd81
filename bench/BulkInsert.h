#pragma once

#include "core/text/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace bench {

// Collects rows of one table and writes them as multi-row INSERT statements of about
// maxBytes each, so that tens of thousands of rows take a few dozen round trips.
// Values arrive as SQL literals made by the helpers below. Call finish() to write the
// rest; rows left unfinished at destruction are dropped.
class BulkInsert {
public:
    // columns: "tbl (col1, col2, ...)".
    BulkInsert(QSqlDatabase database, const QString &columns, int maxBytes = 512 * 1024);

    void add(std::initializer_list<QString> literals);
    void finish();
    qint64 rows() const { return m_rows; }

private:
    void flush();

    QSqlDatabase m_database;
    QString m_head;
    QString m_text;
    int m_maxBytes;
    int m_pending = 0;
    qint64 m_rows = 0;
};

// SQL literals of the generated values.
QString SqlText(const QString &text);         // quoted and escaped; "NULL" for a null QString
QString SqlDate(const QDate &date);           // 'yyyy-MM-dd'; "NULL" for an invalid date
QString SqlDateTime(const QDateTime &moment); // 'yyyy-MM-dd hh:mm:ss'; "NULL" when invalid
QString SqlAmount(const Decimal &amount);     // the exact decimal text
QString SqlInt(qint64 value);
QString SqlIdOrNull(qint64 id);               // "NULL" for 0 and below
inline const QString kSqlNull = QStringLiteral("NULL");

} // namespace bench
