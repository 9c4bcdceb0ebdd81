#pragma once

#include <QFile>
#include <QString>

// Files written beside a target before they take its place (or are read and let go), and what
// a killed program leaves of them.
//
// An aside file is "<folder>/<prefix>XXXXXX" (six letters or digits), its owner's only (0600),
// made beside its target and locked (flock) by the one open file that holds it from the moment
// it has its name until it is renamed over the target or removed. A program killed meanwhile
// leaves it unlocked; SweepAsideFiles removes such files and never one that is held, be it by
// another running program or by another open file of this one. The folders that aside files
// are made in are recorded in a register file (one folder a line), so that a start of the
// program finds what a killed one left wherever it wrote; a register cut short by a kill only
// loses the folders, which the next aside file made there sweeps anyway. On a file system without
// such locks no sweep removes a file: what a killed program left there stays.

class AsideFile {
public:
    // Makes the file for `target` in the target's folder, first recording that folder in
    // `registerFile` ("" for none). error() tells why it could not be made.
    AsideFile(const QString &target, const QString &prefix, const QString &registerFile);
    ~AsideFile(); // removes the file unless it took the target's place
    AsideFile(const AsideFile &) = delete;
    AsideFile &operator=(const AsideFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    QString error() const { return m_error; } // Hungarian, names the folder
    QString path() const { return m_path; }
    // Writing into the file (opened for writing on the held descriptor).
    QFile &file() { return m_file; }

    // Writes what file() holds to the disk and renames the file over the target. "" when done,
    // otherwise why not (Hungarian, names the target); the file is then removed.
    QString replaceTarget();

private:
    QString m_target;
    QString m_path;
    QString m_error;
    int m_fd = -1;
    QFile m_file;
};

// Removes from folder the aside files of prefix that no open file holds and that belong to this
// user. Returns how many remain (held, or not removable).
int SweepAsideFiles(const QString &folder, const QString &prefix);

// Sweeps every folder recorded in registerFile and drops from it the folders left without an
// aside file (or gone).
void SweepRecordedAsideFiles(const QString &registerFile, const QString &prefix);

// What a failed file operation's error number means, in Hungarian ("nincs hozzá jogosultság", ...).
QString FileErrnoText(int error);
