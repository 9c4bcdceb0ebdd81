#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// Raised when a file cannot be read; what() holds the reason in UTF-8.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The size in bytes of the first entry (file or folder, hidden ones included) that
// path names; the file name part may hold the wildcards * and ?, and the first match
// in name order counts. A folder counts 0 bytes. -1 when nothing matches.
qint64 GetFileSize64(const QString &path);

// The whole UTF-8 text file with CR LF after every line (lines end at LF, CR LF or
// a lone CR; a last line without an end gets one too). Throws FileError when the file
// cannot be opened or read.
QString LoadTextFile(const QString &path);

// One entry per CR: the characters since the previous CR up to this one. Empty pieces
// are skipped and text after the last CR is not taken, so with CR LF line ends every
// entry after the first begins with the LF.
QStringList SplitAtCR(const QString &text);

// Deletes every plain file in folder whose name is prefix + anything + "." + extension
// (names compared regardless of case). Nothing happens for an empty folder. Returns
// the number of files deleted; files that cannot be deleted are left.
int DeleteFilesByPrefix(const QString &folder, const QString &prefix, const QString &extension);

// The user's own folder for files of a running program such as locks: $XDG_RUNTIME_DIR when it
// is a folder of the user's that no one else may enter; otherwise (unset, say) the folder
// "omnar-" + the user's id in the temporary folder, made so. "" when neither can be had.
QString UserRuntimeDir();
