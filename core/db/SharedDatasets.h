#pragma once

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

// A dataset that several windows share: a table or a query on one of the data module's
// connections. Its tag counts the windows that currently use it.
struct SharedDataset {
    QString name;
    QString connectionName; // the data module's connection it runs on
    QString sql;            // the select it runs when opened; "" for a free query
    QString filter;         // a condition on the select's rows; "" shows them all
    int tag = 0;            // use count
    bool open = false;
    int current = -1;       // the current row (the dataset's cursor); -1 when it has no rows
    std::unique_ptr<QSqlQueryModel> model;
};

// The registry of shared datasets, opened and closed by name with use counts.
class SharedDatasets {
public:
    // resolve maps a connection name to the Qt connection name of the owner.
    explicit SharedDatasets(std::function<QSqlDatabase(const QString &)> resolve);

    void add(const QString &name, const QString &connectionName, const QString &sql);

    // Names: comma-separated dataset names, blanks around names ignored.
    // Throws db::DbError when a select fails (for example, its table does not exist yet).
    void OpenTables(const QString &names);
    void CloseTables(const QString &names);
    void CloseTablesEx(const QString &names, bool force);

    SharedDataset &dataset(const QString &name);
    bool contains(const QString &name) const;
    // Reruns an open dataset's select.
    void refresh(const QString &name);
    // The rows of a window's dataset read again. held tells whether the window holds the
    // dataset open (counted among its users); it does afterwards. A dataset the window does not
    // hold yet is opened for it; one that closing its connection closed under the window (an
    // import connects the common database anew) is opened again, the window its one user.
    void refreshHeld(const QString &name, bool &held);
    // Sets the condition the dataset's rows must meet ("" for none) and reruns it when
    // open. The filter stays through closing and opening until it is set again.
    void setFilter(const QString &name, const QString &filter);
    // The current row's value of a field; an invalid QVariant when the dataset has no
    // current row or no such field. Pickers leave their choice as the current row.
    QVariant currentValue(const QString &name, const QString &field);
    // Makes the first row whose field holds value (compared as text) current and returns
    // its position; -1, with the current row unchanged, when no row holds it.
    int locate(const QString &name, const QString &field, const QVariant &value);
    // The current row of an open dataset; an empty record when there is none.
    QSqlRecord currentRecord(const QString &name);
    // Closes every dataset of a connection (when the connection closes).
    void closeAllOf(const QString &connectionName);

    // Names in registration order (for the diagnostic overlay).
    const QStringList &names() const { return m_order; }

private:
    void openOne(SharedDataset &dataset);
    static QStringList Split(const QString &names);

    std::function<QSqlDatabase(const QString &)> m_resolve;
    std::map<QString, SharedDataset> m_datasets;
    QStringList m_order;
};
