#pragma once

#include "tests/support/FakeClock.h"
#include "tests/support/TestServer.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// A row a seed builder writes: its identifier and its name.
struct NamedRow {
    qint64 id;
    QString name;
};

// A condominium database as a new condominium gets it (every table and seed row), with a
// connection to it, for tests of the bookkeeping logic. A fake clock runs while it lives.
class ScratchEstate {
public:
    ScratchEstate();
    ~ScratchEstate();

    QSqlDatabase db() const;
    QString name() const { return m_name; }
    const ScratchDatabases &scratch() const { return m_scratch; }
    FakeClock &clock() { return m_clock; }

    // Runs a statement in the condominium database (throws db::DbError).
    void exec(const QString &sql, const QVariantList &values = {}) const;

    // Seed rows in one statement: partners and units by identifier and name, every other
    // column at its default (throws db::DbError).
    void seedPartners(const QList<NamedRow> &partners) const;
    void seedUnits(const QList<NamedRow> &units) const;

private:
    FakeClock m_clock;
    ScratchDatabases m_scratch;
    QString m_name;
    QString m_connection;
};
