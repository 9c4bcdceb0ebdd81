#pragma once

#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/estate/EstateManagement.h"
#include "core/platform/ProgramValues.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestDataModule.h"

#include <QDir>
#include <QMap>
#include <QSqlQuery>

// An installation on the test server: the common database with its data module, and
// condominiums made as the management window makes them.
struct DumpInstallation {
    ScratchDatabases scratch;
    TestWorkDir work{scratch};
    FakeClock clock;
    std::unique_ptr<TdmPartner> dm;

    explicit DumpInstallation(const QString &commonSuffix = QStringLiteral("common"))
    {
        dm = open(commonSuffix);
    }

    // A data module on the common database scratch.name(suffix), created when missing.
    std::unique_ptr<TdmPartner> open(const QString &suffix) const
    {
        CreateCommonDatabase(scratch.server(), scratch.name(suffix), ProgramVersion(), QString::fromLatin1(DbVersion), 5);
        auto module = work.dataModule({QStringLiteral("-noupdate"), scratch.name(suffix)});
        module->ConnectToCommonDatabaseOrExit();
        return module;
    }

    qint64 addEstate(const QString &name, TdmPartner *on = nullptr)
    {
        EstateData data;
        data.name = name;
        data.city = QStringLiteral("Szeged");
        return *CreateEstate(on ? *on : *dm, data);
    }

    QString dbOf(qint64 id, TdmPartner *on = nullptr) const { return EstateDatabaseName((on ? *on : *dm).params, id); }

    void exec(const QString &database, const QString &sql) const
    {
        db::Exec(scratch.server(), QStringLiteral("USE %1").arg(db::QuoteName(database)));
        db::Exec(scratch.server(), sql);
    }

    // Every table's checksum: equal maps mean equal rows.
    QMap<QString, QString> checksums(const QString &database) const
    {
        QMap<QString, QString> sums;
        QSqlQuery tables = db::Exec(scratch.server(),
                                    QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"), {database});
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        for (const QString &table : names) {
            // An office's own table may have any name: back-quoted with its back-quotes doubled.
            const QString quoted = '`' + QString(table).replace('`', QStringLiteral("``")) + '`';
            QSqlQuery sum = db::Exec(scratch.server(), QStringLiteral("CHECKSUM TABLE %1.%2").arg(db::QuoteName(database), quoted));
            sums.insert(table, sum.next() ? sum.value(1).toString() : QString());
        }
        return sums;
    }

    bool exists(const QString &database) const { return db::DatabaseExists(scratch.server(), database); }

    QString file(const QString &name) const { return QDir(work.path()).filePath(name); }
};
