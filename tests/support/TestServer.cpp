/*
 * Connects the tests to the private database server named by the file in OMNAR_TEST_DB_INFO and
 * gives each test databases under a prefix of its own. TestServerSettings builds root settings
 * from that file, and both ConnectTestServer and ScratchDatabases open connections with them under
 * fresh unique names. ScratchDatabases drops whatever lies under its prefix when it is made and
 * again when it goes, so a repeated run of the same test in the same process starts empty.
 * NoLocalServer swaps OMNAR_DATA_DIR for an empty temporary folder and puts the earlier value back
 * in its destructor.
 */
#include "tests/support/TestServer.h"

#include "core/platform/ServerDefaults.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

db::ConnectionSettings TestServerSettings()
{
    const QString infoPath = qEnvironmentVariable("OMNAR_TEST_DB_INFO");
    QFile info(infoPath);
    if (infoPath.isEmpty() || !info.open(QIODevice::ReadOnly))
        throw std::runtime_error("no test database server: OMNAR_TEST_DB_INFO is not readable (run the tests through ctest, and keep "
                                 "suites that use the server out of the NO_SERVER list of their test program)");
    const QStringList lines = QString::fromUtf8(info.readAll()).split('\n');
    db::ConnectionSettings settings;
    settings.host = QStringLiteral("localhost");
    // The file holds the server's folder on its first line and its port on the second; a missing
    // or non-numeric second line gives port 0.
    settings.port = lines.value(1).toInt();
    settings.user = QStringLiteral("root");
    settings.password = QString::fromLatin1(server_defaults::kRootPassword);
    return settings;
}

QSqlDatabase ConnectTestServer(const QString &database)
{
    db::ConnectionSettings settings = TestServerSettings();
    settings.database = database;
    // Each call gets a name of its own ("test_" followed by 32 hex digits), so a new connection
    // does not replace an earlier one in Qt's registry of named connections.
    return db::Connect(QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::Id128), settings);
}

ScratchDatabases::ScratchDatabases()
{
    // Outside a running test, for example during global set-up, there is no current test info and
    // the name falls back to "process".
    QString testName = QStringLiteral("process");
    if (const auto *info = ::testing::UnitTest::GetInstance()->current_test_info())
        testName = QString::fromLatin1(info->test_suite_name()) + '.' + QString::fromLatin1(info->name());
    // Hashing keeps the prefix a short identifier whatever the test's name is: "t", then 10 hex
    // digits, then "_", 12 characters in all. Adding the process id keeps two processes running
    // the same test apart.
    const QByteArray hash = QCryptographicHash::hash((testName + QString::number(QCoreApplication::applicationPid())).toUtf8(),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .left(10);
    m_prefix = QStringLiteral("t%1_").arg(QString::fromLatin1(hash));
    m_connection = QStringLiteral("scratch_") + QUuid::createUuid().toString(QUuid::Id128);
    db::Connect(m_connection, TestServerSettings());
    // Clears databases left under this prefix, such as those of an earlier repetition of the same
    // test in this process, before the test makes its own.
    dropAll();
}

ScratchDatabases::~ScratchDatabases()
{
    // A destructor must not throw, so a failed drop is ignored and the connection below is still
    // removed.
    try {
        dropAll();
    } catch (...) {
    }
    db::Drop(m_connection);
}

QString ScratchDatabases::name(const QString &suffix) const
{
    return m_prefix + suffix;
}

QSqlDatabase ScratchDatabases::server() const
{
    return QSqlDatabase::database(m_connection, false);
}

void ScratchDatabases::dropAll() const
{
    QSqlQuery names = db::Exec(server(), QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA"));
    QStringList ours;
    while (names.next()) {
        const QString name = names.value(0).toString();
        if (name.startsWith(m_prefix, Qt::CaseInsensitive))
            ours << name;
    }
    // Dropping starts only after the listing has been read to its end, and each name is quoted
    // because it comes from the server.
    for (const QString &name : ours)
        db::Exec(server(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(db::QuoteName(name)));
}

NoLocalServer::NoLocalServer()
    : m_before(qgetenv("OMNAR_DATA_DIR"))
{
    // Points the installation's data folder at this object's empty temporary folder; the value it
    // had before goes back in the destructor.
    qputenv("OMNAR_DATA_DIR", QFile::encodeName(m_folder.path()));
}

NoLocalServer::~NoLocalServer()
{
    qputenv("OMNAR_DATA_DIR", m_before);
}
