#pragma once

#include <QString>
#include <QStringList>

// The local server's root password belongs to the installation: made at random when the
// starter first sets the server up, and kept only in the parameter file, which is its owner's
// only. Older installations kept the password built into the program; the starter replaces it.
//
// A change is written aside first (section "localserver", key "PendingPassword", scrambled)
// and taken into the sections only once the server has it, so a program killed in between
// finds both the old and the new password at its next start.

// A random password of letters and digits from the system's random source.
QString GenerateRootPassword();

struct RootPasswordPlan {
    QString password;     // the one the server is to have
    QStringList former;   // those it may still have
};

// What the server on this machine at port is to have: a password set aside earlier, else the
// parameter file's own one, else a new one, which is set aside in an existing file before
// anything else happens. False with a message when the file cannot be written.
bool PlanRootPassword(const QString &parameterFile, int port, RootPasswordPlan *plan, QString *error);

// The server has the password: every section of an existing parameter file that names root on
// the server at port gets it, and nothing stays aside.
bool CommitRootPassword(const QString &parameterFile, int port, const QString &password, QString *error);
