#pragma once

#include "core/db/DatabaseSetup.h"
#include "core/db/Db.h"
#include "core/platform/ProgramValues.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/SqlRows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUuid>

// A second condominium database (with the seed rows) beside a ScratchEstate, in the same
// test's databases, with a connection of its own.
class SecondEstate {
public:
    explicit SecondEstate(const ScratchEstate &first)
        : m_name(first.scratch().name(QStringLiteral("other")))
        , m_connection(QStringLiteral("other_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        CreateEstateDatabase(first.scratch().server(), m_name, 100002, ProgramVersion(), DbVersion, 1);
        db::ConnectionSettings settings = TestServerSettings();
        settings.database = m_name;
        db::Connect(m_connection, settings);
    }
    ~SecondEstate() { db::Drop(m_connection); }

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }
    QString name() const { return m_name; }
    void exec(const QString &sql, const QVariantList &values = {}) const { db::Exec(db(), sql, values); }

private:
    QString m_name;
    QString m_connection;
};

// The boxes a recorder saw, each as "<kind>: <text>" (plain, warning, error, info, question).
inline QStringList Boxes(const MessageRecorder &recorder)
{
    QStringList boxes;
    for (const MessageRequest &box : recorder.shown()) {
        QString kind = QStringLiteral("plain");
        if (box.style == MessageRequest::Style::Dialog) {
            switch (box.kind) {
            case mkWarning: kind = QStringLiteral("warning"); break;
            case mkError: kind = QStringLiteral("error"); break;
            case mkInformation: kind = QStringLiteral("info"); break;
            default: kind = QStringLiteral("question"); break;
            }
        }
        boxes << kind + QStringLiteral(": ") + box.text;
    }
    return boxes;
}

// Identifiers of a title's live children in the order they are shown.
inline QList<qint64> LiveChildren(const QSqlDatabase &estate, qint64 parent)
{
    QSqlQuery rows = db::Exec(estate,
                              QStringLiteral("SELECT jogcim_id FROM jogcim WHERE jogcim_eszintid = ? AND jogcim_torolve IS NULL "
                                             "ORDER BY jogcim_sorrend, jogcim_id"),
                              {parent});
    QList<qint64> ids;
    while (rows.next())
        ids << rows.value(0).toLongLong();
    return ids;
}

// Level, parent and position of a title, as "level/parent/order".
inline QString Place(const QSqlDatabase &estate, qint64 id)
{
    QSqlQuery row = db::Exec(estate, QStringLiteral("SELECT jogcim_szint, jogcim_eszintid, jogcim_sorrend FROM jogcim WHERE jogcim_id = ?"),
                             {id});
    if (!row.next())
        return QStringLiteral("missing");
    return QStringLiteral("%1/%2/%3").arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString());
}

// Every column of every title (deleted ones too), one line per row in identifier order.
inline QStringList AllTitleRows(const QSqlDatabase &estate)
{
    return SqlRows(estate, QStringLiteral("SELECT * FROM jogcim ORDER BY jogcim_id"));
}
