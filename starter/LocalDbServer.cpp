/*
 * Runs a private MariaDB server for one folder: it writes the configuration and a start-up SQL
 * file, has the installer build the data directory in a side folder and then renames it into
 * place, starts the server detached, waits until it listens, and gives every root account the root
 * password. A server counts as ours only through the pid file and /proc: the process owner, the
 * program name and its --defaults-file argument. The port counts as ours only when every listening
 * socket inode on it is held by that pid. The installer QProcess is the only state kept between
 * beginInstall and pollInstall. Files stay owner-only through chmod, a narrowed umask while
 * launching, and the UMASK variables passed on.
 */
#include "starter/LocalDbServer.h"

#include "core/platform/Clock.h"
#include "core/platform/CurrentUser.h"
#include "core/platform/LocalServerPlace.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>

#include <csignal>
#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Searches PATH first, then /usr/sbin and /usr/bin, since those folders need not be on an ordinary
// user's PATH; an empty result means neither search found the program.
QString Program(const char *name)
{
    QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QString::fromLatin1(name), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    return found;
}

QString ServerUserName()
{
    const QString name = CurrentUserName();
    // An empty user name falls back to root, which is what gets passed as --user.
    return name.isEmpty() ? QStringLiteral("root") : name;
}

bool ProcessAlive(qint64 pid)
{
    // Signal 0 only probes the pid without delivering anything; EPERM means the process exists but
    // belongs to someone else, so it still counts as alive. Pids of zero or below are refused
    // because kill would then address a process group.
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// A live process of this user that is a database server started with this configuration
// file, not some later process that took over the pid of a stale pid file, nor a server of
// another folder or another user.
bool IsOurServerProcess(qint64 pid, const QString &configPath)
{
    if (pid <= 0)
        return false;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    struct stat status {};
    // A /proc entry owned by another effective uid is another user's process, so it is rejected
    // before its program name is even read.
    if (::stat(QFile::encodeName(proc).constData(), &status) != 0 || status.st_uid != geteuid())
        return false;
    QString program = QFileInfo(QFile::symLinkTarget(proc + QStringLiteral("/exe"))).fileName();
    // The exe link of a process whose binary was removed or replaced ends in " (deleted)";
    // stripping it keeps a server that is still running from before a package upgrade recognized
    // as ours.
    program.remove(QStringLiteral(" (deleted)"));
    if (program != QLatin1String("mariadbd") && program != QLatin1String("mysqld"))
        return false;
    QFile commandLine(proc + QStringLiteral("/cmdline"));
    if (!commandLine.open(QIODevice::ReadOnly))
        return false;
    const QByteArray wanted = QFile::encodeName(QStringLiteral("--defaults-file=") + configPath);
    // cmdline holds the arguments separated by NUL bytes, so "--defaults-file=" followed by this
    // folder's configPath must appear as one whole argument; a server of another folder carries a
    // different path.
    return commandLine.readAll().split('\0').contains(wanted);
}

// The sockets listening on a TCP port of this machine, by inode.
QSet<quint64> ListeningSockets(int port)
{
    QSet<quint64> inodes;
    // Both tables are read because a listener on an IPv6 address appears only in tcp6; an
    // unreadable table is skipped.
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // the heading
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            // sl local_address rem_address st ... inode; 0A is LISTEN.
            if (fields.size() < 10 || fields[3] != "0A")
                continue;
            bool ok = false;
            // The local address is a hex address, a colon and a hex port, so a field ending in
            // ":0CEA" gives port 0x0CEA = 3306.
            const int localPort = fields[1].mid(fields[1].lastIndexOf(':') + 1).toInt(&ok, 16);
            if (ok && localPort == port)
                inodes.insert(fields[9].toULongLong());
        }
    }
    return inodes;
}

QSet<quint64> SocketsOf(qint64 pid)
{
    QSet<quint64> inodes;
    // When the descriptor folder cannot be listed, for instance for another user's process, the
    // set stays empty and PortListener reports a foreign listener.
    QDirIterator descriptors(QStringLiteral("/proc/%1/fd").arg(pid), QDir::System | QDir::NoDotAndDotDot);
    while (descriptors.hasNext()) {
        const QString target = QFile::symLinkTarget(descriptors.next());
        const QString name = QFileInfo(target).fileName();
        // Socket descriptors link to "socket:[inode]"; mid(8, size - 9) drops the eight-character
        // prefix and the closing bracket, so "socket:[12345]" yields 12345.
        if (name.startsWith(QLatin1String("socket:[")) && name.endsWith(QLatin1Char(']')))
            inodes.insert(name.mid(8, name.size() - 9).toULongLong());
    }
    return inodes;
}

enum class Listener { None, Ours, Foreign };

// Who listens on the port: nobody yet, only the process pid, or another process.
Listener PortListener(qint64 pid, int port)
{
    const QSet<quint64> listening = ListeningSockets(port);
    if (listening.isEmpty())
        return Listener::None;
    // contains() on a set is true only when pid holds every listening inode, so a second listener
    // beside ours still makes the port Foreign.
    return SocketsOf(pid).contains(listening) ? Listener::Ours : Listener::Foreign;
}

// Files the server and its installer create are their owner's only: the server takes its
// creation modes from UMASK and UMASK_DIR, and the mask of the process is narrowed while it
// is started.
QProcessEnvironment PrivateServerEnvironment()
{
    // Starts from the full environment, so PATH and everything else still reach the child process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("UMASK"), QStringLiteral("0600"));
    environment.insert(QStringLiteral("UMASK_DIR"), QStringLiteral("0700"));
    return environment;
}

// Narrows the process umask to 077 for its lifetime and restores the previous mask when destroyed;
// it must still be alive when a process is started so that the child inherits it. The umask is
// process-wide, so anything else that creates files meanwhile is narrowed too.
class PrivateFileMask {
public:
    PrivateFileMask() : m_previous(::umask(077)) {}
    ~PrivateFileMask() { ::umask(m_previous); }
    PrivateFileMask(const PrivateFileMask &) = delete;
    PrivateFileMask &operator=(const PrivateFileMask &) = delete;

private:
    mode_t m_previous;
};

// Takes away the group's and others' rights on a path (not following a link).
bool MakeOwnerOnly(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0)
        return false;
    // A symbolic link is left alone because chmod would follow it to its target; a path that
    // already has no group or other bits needs no change and counts as success.
    if (S_ISLNK(status.st_mode) || (status.st_mode & 077) == 0)
        return true;
    // Directories get 0700 so the owner can still enter them; files keep only their owner bits, so
    // 0644 becomes 0600 and 0755 becomes 0700.
    const mode_t mode = S_ISDIR(status.st_mode) ? 0700 : (status.st_mode & 0700);
    return ::chmod(name.constData(), mode) == 0;
}

QString Tail(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped before counting, so a trailing newline does not use up one of the
    // lines; asking for more lines than exist returns them all.
    const QStringList all = QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    return all.mid(std::max<qsizetype>(0, all.size() - lines)).join('\n');
}

} // namespace

LocalDbServer::LocalDbServer(QString baseDir, int port, QString rootPassword)
    : m_baseDir(QDir(baseDir).absolutePath())
    , m_port(port)
    , m_rootPassword(std::move(rootPassword))
{
}

LocalDbServer::~LocalDbServer() = default;

QString LocalDbServer::configPath() const { return m_baseDir + QStringLiteral("/my.cnf"); }
QString LocalDbServer::dataDir() const { return m_baseDir + QStringLiteral("/data"); }
QString LocalDbServer::installingDir() const { return m_baseDir + QStringLiteral("/data.new"); }
QString LocalDbServer::pidPath() const { return m_baseDir + QStringLiteral("/mysqld.pid"); }
QString LocalDbServer::socketPath() const { return LocalServerSocket(m_baseDir); }
QString LocalDbServer::errorLogPath() const { return m_baseDir + QStringLiteral("/error.log"); }
QString LocalDbServer::initFilePath() const { return m_baseDir + QStringLiteral("/init.sql"); }
QString LocalDbServer::filesDir() const { return m_baseDir + QStringLiteral("/files"); }

bool LocalDbServer::makeFolderPrivate(QString *error) const
{
    // The socket lies in this folder: only its owner reaches it.
    if (!QDir().mkpath(m_baseDir) || !MakeOwnerOnly(m_baseDir)) {
        *error = QStringLiteral("Nem hozható létre a mappa: %1").arg(m_baseDir);
        return false;
    }
    // Files of older installations, made before the server kept everything its owner's.
    QDirIterator entries(m_baseDir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        MakeOwnerOnly(entries.next());
    return true;
}

bool LocalDbServer::writeConfig(QString *error) const
{
    if (!makeFolderPrivate(error))
        return false;
    // tmpdir in the configuration points at this folder, so it must exist and be owner-only before
    // any server start.
    if (!QDir().mkpath(m_baseDir + QStringLiteral("/tmp")) || !MakeOwnerOnly(m_baseDir + QStringLiteral("/tmp"))) {
        *error = QStringLiteral("Nem hozható létre a mappa: %1").arg(m_baseDir);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces my.cnf only on commit, so a failed write
    // leaves the previous configuration whole; the permissions are set before anything is written.
    QSaveFile file(configPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = QStringLiteral("Nem írható: %1").arg(configPath());
        return false;
    }
    QString text;
    text += QStringLiteral("[mysqld]\n");
    text += QStringLiteral("datadir=%1\n").arg(dataDir());
    text += QStringLiteral("port=%1\n").arg(m_port);
    text += QStringLiteral("bind-address=127.0.0.1\n");
    text += QStringLiteral("socket=%1\n").arg(socketPath());
    text += QStringLiteral("pid-file=%1\n").arg(pidPath());
    text += QStringLiteral("log-error=%1\n").arg(errorLogPath());
    text += QStringLiteral("character-set-server=latin2\n");
    text += QStringLiteral("collation-server=latin2_general_ci\n");
    text += QStringLiteral("lower_case_table_names=1\n");
    text += QStringLiteral("sql_mode=%1\n").arg(QLatin1String(db::kSessionSqlMode));
    text += QStringLiteral("max_allowed_packet=64M\n");
    text += QStringLiteral("skip-log-bin\n");
    // Temporary tables and files stay in the server's own folder, away from other servers'.
    text += QStringLiteral("tmpdir=%1\n").arg(m_baseDir + QStringLiteral("/tmp"));
    // Statements that read or write files reach only a folder of the server's own.
    text += QStringLiteral("secure-file-priv=%1\n").arg(filesDir());
    // The root password is set before the server serves its first connection.
    text += QStringLiteral("init-file=%1\n").arg(initFilePath());
    file.write(text.toUtf8());
    if (!file.commit()) {
        *error = QStringLiteral("Nem írható: %1").arg(configPath());
        return false;
    }
    // The init file is rewritten on each configuration write, so it always carries the hash of the
    // current root password.
    return writeInitFile(error);
}

bool LocalDbServer::writeInitFile(QString *error) const
{
    const QString files = filesDir();
    // secure-file-priv names this folder, so it is created here with owner-only rights.
    if (!QDir().mkpath(files)
        || !QFile::setPermissions(files, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        *error = QStringLiteral("Nem hozható létre a mappa: %1").arg(files);
        return false;
    }
    // Only the password's hash stands in the file. Every root account gets it, and one for
    // TCP connections from 127.0.0.1 is made.
    const QString hash = db::PasswordHash(m_rootPassword);
    QString text;
    text += QStringLiteral("CREATE USER IF NOT EXISTS 'root'@'127.0.0.1';\n");
    text += QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;\n");
    // Matching on User = 'root' reaches every root host without listing them; the FLUSH PRIVILEGES
    // that follows makes the server reload the changed grant table.
    text += QStringLiteral("UPDATE mysql.global_priv SET Priv = JSON_SET(Priv, '$.plugin', 'mysql_native_password', "
                           "'$.authentication_string', '%1') WHERE User = 'root';\n")
                .arg(hash);
    text += QStringLiteral("FLUSH PRIVILEGES;\n");
    QSaveFile file(initFilePath());
    // Permissions are set before the write, and a failed write or commit discards the temporary
    // file, leaving any earlier init file in place.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(text.toUtf8()) < 0 || !file.commit()) {
        *error = QStringLiteral("Nem írható: %1").arg(initFilePath());
        return false;
    }
    return true;
}

bool LocalDbServer::isInstalled() const
{
    // The mysql subfolder holds the system tables, so its presence is taken as a finished
    // installation; data.new is never looked at here.
    return QFileInfo::exists(dataDir() + QStringLiteral("/mysql"));
}

bool LocalDbServer::beginInstall(QString *error)
{
    // An installed data directory or an installer already running make this a successful no-op, so
    // repeated calls start at most one installer.
    if (isInstalled() || m_installer)
        return true;
    const QString installer = Program("mariadb-install-db");
    if (installer.isEmpty()) {
        *error = QStringLiteral("A mariadb-install-db nem található; telepítse a mariadb-server-core csomagot.");
        return false;
    }
    if (!writeConfig(error))
        return false;
    // Leftovers of an installation that was cut short hold nothing of the user's.
    QDir(installingDir()).removeRecursively();

    m_installer = std::make_unique<QProcess>();
    m_installer->setProcessChannelMode(QProcess::MergedChannels);
    m_installer->setProcessEnvironment(PrivateServerEnvironment());
    // Held until start has returned, so the installer inherits the 077 mask.
    const PrivateFileMask mask;
    // The installer fills data.new rather than data, so data only appears through the rename once
    // it has succeeded.
    m_installer->start(installer, {QStringLiteral("--defaults-file=") + configPath(),
                                   QStringLiteral("--datadir=") + installingDir(),
                                   QStringLiteral("--user=") + ServerUserName(),
                                   QStringLiteral("--auth-root-authentication-method=normal"),
                                   QStringLiteral("--skip-test-db")});
    if (!m_installer->waitForStarted(30000)) {
        *error = QStringLiteral("A mariadb-install-db nem indítható: %1").arg(installer);
        // The process object is dropped, so a later beginInstall tries again.
        m_installer.reset();
        return false;
    }
    return true;
}

LocalDbServer::InstallProgress LocalDbServer::pollInstall(QString *error)
{
    if (!m_installer) {
        // With no installer, Done means a data directory is already in place; otherwise nothing
        // was started, or an earlier poll already collected a failure.
        if (isInstalled())
            return InstallProgress::Done;
        *error = QStringLiteral("Az adatkönyvtár létrehozása nem indult el.");
        return InstallProgress::Failed;
    }
    // waitForFinished(0) does not block; without an event loop it is what lets QProcess notice
    // that the installer has exited.
    if (m_installer->state() != QProcess::NotRunning && !m_installer->waitForFinished(0))
        return InstallProgress::Pending;

    const bool succeeded = m_installer->exitStatus() == QProcess::NormalExit && m_installer->exitCode() == 0;
    // The output is read before the QProcess is reset; with merged channels it holds the error
    // text too, and only its last 2000 characters go into the message.
    const QString output = QString::fromLocal8Bit(m_installer->readAll());
    m_installer.reset();
    if (!succeeded) {
        *error = QStringLiteral("Az adatkönyvtár létrehozása nem sikerült:\n%1").arg(output.right(2000));
        QDir(installingDir()).removeRecursively();
        return InstallProgress::Failed;
    }
    return moveInstalledIntoPlace(error) ? InstallProgress::Done : InstallProgress::Failed;
}

bool LocalDbServer::moveInstalledIntoPlace(QString *error) const
{
    QDir base(m_baseDir);
    const QString data = QFileInfo(dataDir()).fileName();
    // A data folder without system tables is moved aside, never deleted (an empty one goes).
    if (base.exists(data) && !base.rmdir(data)) {
        const QString aside = data + QStringLiteral(".old-") + Now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        if (!base.rename(data, aside)) {
            *error = QStringLiteral("A régi adatkönyvtár nem nevezhető át: %1").arg(dataDir());
            return false;
        }
    }
    // A rename within the same folder, so the complete data.new becomes data in a single step.
    if (!base.rename(QFileInfo(installingDir()).fileName(), data)) {
        *error = QStringLiteral("Az új adatkönyvtár nem helyezhető a helyére: %1").arg(dataDir());
        return false;
    }
    return true;
}

// A blocking wrapper around beginInstall and pollInstall: it polls every 100 ms for up to 300 s;
// on timeout the installer is killed, waited for up to 5 s, and its half-made folder is removed.
bool LocalDbServer::installDataDir(QString *error)
{
    if (isInstalled())
        return true;
    if (!beginInstall(error))
        return false;
    const QDateTime deadline = Now().addSecs(300);
    for (;;) {
        switch (pollInstall(error)) {
        case InstallProgress::Done:
            return true;
        case InstallProgress::Failed:
            return false;
        case InstallProgress::Pending:
            break;
        }
        if (Now() >= deadline) {
            m_installer->kill();
            m_installer->waitForFinished(5000);
            m_installer.reset();
            QDir(installingDir()).removeRecursively();
            *error = QStringLiteral("Az adatkönyvtár létrehozása nem fejeződött be 300 másodperc alatt.");
            return false;
        }
        Pause(100);
    }
}

qint64 LocalDbServer::runningPid() const
{
    QFile file(pidPath());
    // A pid file owned by another user is ignored; at most 32 bytes are read, and the pid must
    // still pass IsOurServerProcess, so a stale file naming a reused pid yields 0.
    if (QFileInfo(file).ownerId() != geteuid() || !file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 pid = QString::fromLatin1(file.read(32)).trimmed().toLongLong();
    return IsOurServerProcess(pid, configPath()) ? pid : 0;
}

bool LocalDbServer::isRunning() const
{
    return runningPid() > 0;
}

void LocalDbServer::removeStaleFiles() const
{
    // Leftover pid and socket files of a server that is gone are removed so that the next server
    // can create its own.
    QFile::remove(pidPath());
    QFile::remove(socketPath());
    QFile::remove(socketPath() + QStringLiteral(".lock"));
}

bool LocalDbServer::portInUse(int port)
{
    if (!ListeningSockets(port).isEmpty())
        return true;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    const bool connected = socket.waitForConnected(1000);
    socket.abort();
    return connected;
}

QString LocalDbServer::portTakenMessage(int port)
{
    return QStringLiteral("A %1 számú porton egy másik program fut, nem az Omnar saját adatbázis-szervere! "
                          "Kérem vegye fel a kapcsolatot a rendszergazdával!")
        .arg(port);
}

// Listening on port 0 makes the system pick a free localhost port, which is closed again at once,
// so another program may take it before it is used; 0 when listening fails.
int LocalDbServer::freePort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    const int port = server.serverPort();
    server.close();
    return port;
}

bool LocalDbServer::start(QString *error, int waitSeconds)
{
    QString ignored;
    // A null error is pointed at a local string so that the calls below can always write to it.
    if (!error)
        error = &ignored;

    if (isRunning()) {
        // The start-up file gets the password first: a restart, whenever it comes, sets it.
        if (!makeFolderPrivate(error) || !writeInitFile(error))
            return false;
        // The server must be listening before root passwords can be set over a connection.
        if (!waitForOurServer(error, waitSeconds))
            return false;
        // When the password can be set, the running server is kept; otherwise it is stopped and a
        // fresh start follows, whose init file sets the password.
        if (setRootPasswords(error))
            return true;
        if (!stop(error))
            return false;
    }
    removeStaleFiles();

    // Our server is not running at this point, so anything listening on the port belongs to
    // another program.
    if (portInUse(m_port)) {
        *error = portTakenMessage(m_port);
        return false;
    }
    // The configuration and init file come first because the installer reads them;
    // makeFolderPrivate runs again afterwards so that files the installer made become owner-only.
    if (!writeConfig(error) || !installDataDir(error) || !makeFolderPrivate(error))
        return false;

    const QString server = Program("mariadbd");
    if (server.isEmpty()) {
        *error = QStringLiteral("A mariadbd nem található; telepítse a mariadb-server-core csomagot.");
        return false;
    }
    QStringList arguments{QStringLiteral("--defaults-file=") + configPath()};
    // Only a process running as root can switch to another user, so --user is passed only then;
    // otherwise the server runs as the caller.
    if (geteuid() == 0)
        arguments << QStringLiteral("--user=") + ServerUserName();
    QProcess process;
    process.setProgram(server);
    process.setArguments(arguments);
    process.setWorkingDirectory(m_baseDir);
    process.setProcessEnvironment(PrivateServerEnvironment());
    const PrivateFileMask mask;
    // Detached, so the server outlives the starter; no QProcess tracks it afterwards, and it is
    // found again through the pid file.
    if (!process.startDetached()) {
        *error = QStringLiteral("A mariadbd nem indítható.");
        return false;
    }
    return waitForOurServer(error, waitSeconds) && checkRootPasswords(error);
}

// Stops the server only when another program listens on the port; after a plain timeout the server
// is left as it is.
bool LocalDbServer::waitForOurServer(QString *error, int waitSeconds)
{
    bool foreign = false;
    if (waitForServer(error, waitSeconds, &foreign))
        return true;
    // A server of ours does not keep running beside another program's listener on its port.
    if (foreign)
        stop();
    return false;
}

bool LocalDbServer::checkRootPasswords(QString *error)
{
    if (setRootPasswords(error))
        return true;
    // A server whose root password cannot be set does not keep running.
    stop();
    return false;
}

// Polls every 100 ms until the deadline; while the pid file is ours and no socket listens yet, the
// server is taken to be still starting.
bool LocalDbServer::waitForServer(QString *error, int waitSeconds, bool *foreign) const
{
    const QDateTime deadline = Now().addSecs(waitSeconds);
    while (Now() < deadline) {
        if (const qint64 pid = runningPid()) {
            switch (PortListener(pid, m_port)) {
            case Listener::Ours:
                return true;
            case Listener::Foreign:
                *error = portTakenMessage(m_port);
                *foreign = true;
                return false;
            case Listener::None:
                break;
            }
        } else if (!QFileInfo::exists(pidPath()) && QFileInfo::exists(errorLogPath())
            && Tail(errorLogPath(), 3).contains(QLatin1String("[ERROR] Aborting"))) {
            break;
        }
        Pause(100);
    }
    *error = QStringLiteral("Az adatbázis-kiszolgáló nem indult el %1 másodperc alatt.\n%2")
                 .arg(waitSeconds)
                 .arg(Tail(errorLogPath(), 10));
    return false;
}

bool LocalDbServer::setRootPasswords(QString *error) const
{
    // A fresh UUID gives each call its own connection name, so no connection of the same name is
    // reused; it is dropped at the end.
    const QString name = QStringLiteral("localserver_") + QUuid::createUuid().toString(QUuid::Id128);
    // The root password first, then the former ones and the empty one of a data directory
    // made before the server got its password at start-up.
    QStringList candidates{m_rootPassword};
    // For a root password A and former passwords B and A, the candidates become A, B and the empty
    // password, duplicates skipped.
    for (const QString &password : m_formerPasswords + QStringList{QString()})
        if (!candidates.contains(password))
            candidates << password;
    bool ok = false;
    for (const QString &password : candidates) {
        db::ConnectionSettings settings;
        settings.port = m_port;
        settings.socket = socketPath();
        settings.password = password;
        QSqlDatabase database = db::Configure(name, settings);
        QString message;
        // A failed login moves on to the next candidate; *error keeps only the message of the last
        // failure.
        if (!db::Open(database, &message)) {
            *error = QStringLiteral("Nem lehet a helyi adatbázis-kiszolgálóhoz kapcsolódni: %1").arg(message);
            continue;
        }
        // The first candidate that logs in ends the loop whatever follows: an SQL error then
        // returns false without trying the other passwords.
        try {
            // Every root account, and one for TCP connections from 127.0.0.1.
            db::Exec(database, QStringLiteral("CREATE USER IF NOT EXISTS 'root'@'127.0.0.1'"));
            db::Exec(database, QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION"));
            // All host names are collected before any ALTER USER runs on the connection.
            db::RowReader hosts(db::Exec(database, QStringLiteral("SELECT Host FROM mysql.user WHERE User='root'")));
            QStringList hostNames;
            while (hosts.next())
                hostNames << hosts.text("Host");
            for (const QString &host : hostNames)
                db::Exec(database, QStringLiteral("ALTER USER 'root'@%1 IDENTIFIED BY PASSWORD %2")
                                       .arg(db::QuoteText(host), db::QuoteText(db::PasswordHash(m_rootPassword))));
            db::Exec(database, QStringLiteral("FLUSH PRIVILEGES"));
            ok = true;
        } catch (const db::DbError &e) {
            *error = QStringLiteral("A root jelszó beállítása nem sikerült: %1").arg(e.message());
        }
        database.close();
        break;
    }
    // Drop runs after the loop's QSqlDatabase has gone out of scope, so no handle still refers to
    // the connection.
    db::Drop(name);
    return ok;
}

bool LocalDbServer::stop(QString *error, int waitSeconds)
{
    const qint64 pid = runningPid();
    // No server of ours: only its leftover files are removed, and that counts as success.
    if (pid <= 0) {
        removeStaleFiles();
        return true;
    }
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    const QDateTime deadline = Now().addSecs(waitSeconds);
    while (ProcessAlive(pid) && Now() < deadline)
        Pause(100);
    if (ProcessAlive(pid)) {
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        Pause(500);
    }
    // The files are removed even when the process survived SIGKILL; the result still reports the
    // failure.
    removeStaleFiles();
    if (ProcessAlive(pid)) {
        if (error)
            *error = QStringLiteral("Az adatbázis-kiszolgáló (%1) nem állítható le.").arg(pid);
        return false;
    }
    return true;
}
