#pragma once

#include "core/db/DataModule.h"
#include "tests/support/TestServer.h"

#include <QTemporaryDir>

#include <memory>

// A working folder whose parameter file points at the test server, with the
// configuration and common databases named after the test's scratch prefix, and an
// updater in place (so the start-up downloads nothing).
// The web service's address the tests that run the web export give their data module: a new
// installation has none.
inline const QString kTestWebAddress = QStringLiteral("https://egyenleg.teszt.example/omnar");

class TestWorkDir {
public:
    explicit TestWorkDir(const ScratchDatabases &scratch);

    QString path() const { return m_dir.path(); }
    QString configDbName() const { return m_configDb; }
    QString commonDbName() const { return m_commonDb; }

    // A data module on this folder; arguments default to naming the test's common database.
    std::unique_ptr<TdmPartner> dataModule(QStringList arguments = {}) const;

    // A data module with the condominium database `estateDb` open as the current one
    // (without its hazak row); throws when it cannot connect.
    std::unique_ptr<TdmPartner> dataModuleOn(const QString &estateDb) const;

private:
    QTemporaryDir m_dir;
    QString m_configDb;
    QString m_commonDb;
};
