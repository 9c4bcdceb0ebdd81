/*
 * Keeps named datasets, each a QSqlQueryModel over a select run on the connection that m_resolve
 * gives for its connection name. OpenTables reads a dataset's rows only when it is closed, and
 * counts every opening in tag. CloseTablesEx clears the dataset when its last user closes it, or
 * at once when forced. The current row is a plain index: openOne and locate set it, closing resets
 * it, and currentValue and currentRecord read it.
 */
#include "core/db/SharedDatasets.h"

#include "core/db/Db.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

SharedDatasets::SharedDatasets(std::function<QSqlDatabase(const QString &)> resolve)
    : m_resolve(std::move(resolve))
{
}

// Registering a name again replaces its dataset with a closed one, with a new empty model and no
// filter, but the name keeps its first place in m_order.
void SharedDatasets::add(const QString &name, const QString &connectionName, const QString &sql)
{
    SharedDataset dataset;
    dataset.name = name;
    dataset.connectionName = connectionName;
    dataset.sql = sql;
    dataset.model = std::make_unique<QSqlQueryModel>();
    if (!m_datasets.count(name))
        m_order.append(name);
    m_datasets[name] = std::move(dataset);
}

QStringList SharedDatasets::Split(const QString &names)
{
    QStringList result;
    // Blank parts are dropped: "a, ,b" gives a and b.
    for (const QString &part : names.split(',', Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            result << trimmed;
    }
    return result;
}

bool SharedDatasets::contains(const QString &name) const
{
    return m_datasets.count(name) > 0;
}

SharedDataset &SharedDatasets::dataset(const QString &name)
{
    auto it = m_datasets.find(name);
    if (it == m_datasets.end())
        throw db::DbError(QStringLiteral("Ismeretlen adathalmaz: %1").arg(name));
    return it->second;
}

void SharedDatasets::openOne(SharedDataset &dataset)
{
    // An empty select runs nothing: the dataset is only marked open over whatever its model holds.
    if (!dataset.sql.isEmpty()) {
        QSqlQuery query(m_resolve(dataset.connectionName));
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // The filter wraps the select as a derived table, so it may name any column the select
        // returns: sql "SELECT * FROM t" with filter "x > 1" runs "SELECT * FROM (SELECT * FROM t)
        // AS filtered WHERE x > 1".
        const QString sql = dataset.filter.isEmpty()
            ? dataset.sql
            : QStringLiteral("SELECT * FROM (%1) AS filtered WHERE %2").arg(dataset.sql, dataset.filter);
        if (!query.exec(sql)) {
            const QSqlError error = query.lastError();
            // The server's own text is preferred, then Qt's. With neither, the message names the
            // dataset, and the native error code goes along as a number.
            const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
            throw db::DbError(text.isEmpty() ? QStringLiteral("%1: nincs kapcsolat").arg(dataset.name) : text,
                              error.nativeErrorCode().toInt());
        }
        dataset.model->setQuery(std::move(query));
        // Every row is fetched now, so that rowCount is the full count for the current row and for
        // the bounds checks.
        while (dataset.model->canFetchMore())
            dataset.model->fetchMore();
    }
    dataset.open = true;
    // Like a reopened table, the dataset stands on its first row.
    dataset.current = dataset.model->rowCount() > 0 ? 0 : -1;
}

void SharedDatasets::OpenTables(const QString &names)
{
    for (const QString &name : Split(names)) {
        SharedDataset &d = dataset(name);
        if (!d.open)
            openOne(d);
        ++d.tag;
    }
}

void SharedDatasets::CloseTables(const QString &names)
{
    CloseTablesEx(names, false);
}

void SharedDatasets::CloseTablesEx(const QString &names, bool force)
{
    for (const QString &name : Split(names)) {
        SharedDataset &d = dataset(name);
        // Example: with two windows using the dataset, tag is 2. The first close lowers it to 1
        // and the second clears the model.
        if (force || d.tag < 2) {
            d.model->clear();
            d.open = false;
            d.tag = 0;
            d.current = -1;
        } else {
            --d.tag;
        }
    }
}

void SharedDatasets::refresh(const QString &name)
{
    SharedDataset &d = dataset(name);
    if (d.open)
        openOne(d);
}

void SharedDatasets::refreshHeld(const QString &name, bool &held)
{
    SharedDataset &d = dataset(name);
    if (!held || !d.open) {
        // For a dataset that is already open, OpenTables only raises the count, so its rows are
        // read again below; a closed one is read by OpenTables itself.
        const bool read = !d.open; // opening reads the rows
        OpenTables(name);
        held = true;
        if (read)
            return;
    }
    openOne(d);
}

void SharedDatasets::setFilter(const QString &name, const QString &filter)
{
    SharedDataset &d = dataset(name);
    d.filter = filter;
    if (d.open)
        openOne(d);
}

QSqlRecord SharedDatasets::currentRecord(const QString &name)
{
    SharedDataset &d = dataset(name);
    if (!d.open || d.current < 0 || d.current >= d.model->rowCount())
        return {};
    return d.model->record(d.current);
}

void SharedDatasets::closeAllOf(const QString &connectionName)
{
    for (auto &[name, d] : m_datasets) {
        if (d.connectionName == connectionName) {
            d.model->clear();
            d.open = false;
            d.tag = 0;
            d.current = -1;
        }
    }
}

QVariant SharedDatasets::currentValue(const QString &name, const QString &field)
{
    SharedDataset &d = dataset(name);
    if (!d.open || d.current < 0 || d.current >= d.model->rowCount())
        return {};
    // The column is looked up in the model's header record; an unknown field gives -1 and so an
    // invalid QVariant.
    const int column = d.model->record().indexOf(field);
    if (column < 0)
        return {};
    return d.model->record(d.current).value(column);
}

int SharedDatasets::locate(const QString &name, const QString &field, const QVariant &value)
{
    SharedDataset &d = dataset(name);
    if (!d.open)
        return -1;
    const int column = d.model->record().indexOf(field);
    if (column < 0)
        return -1;
    // Values compare as text, so the integer 5 finds a cell holding 5 or "5".
    const QString wanted = value.toString();
    for (int row = 0;; ++row) {
        // Rows not yet fetched are fetched as the search reaches them.
        while (row >= d.model->rowCount() && d.model->canFetchMore())
            d.model->fetchMore();
        if (row >= d.model->rowCount())
            return -1;
        if (d.model->data(d.model->index(row, column)).toString() == wanted) {
            d.current = row;
            return row;
        }
    }
}
