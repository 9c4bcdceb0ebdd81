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

// Why the file at path cannot be read, in Hungarian, naming it: missing, a folder, not the
// user's to read, or a failed read.
QString UnreadableFileText(const QString &path);

// The whole UTF-8 text file with CR LF after every line (lines end at LF, CR LF or
// a lone CR; a last line without an end gets one too). Throws FileError
// (UnreadableFileText) when the file cannot be opened or read.
QString LoadTextFile(const QString &path);
// The text LoadTextFile reads from a file holding these bytes.
QString TextOfFileBytes(const QByteArray &bytes);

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

// Files the program writes hold personal data: they are their owner's only.
//
// Makes `path` a file that only its owner may read and write (0600) before anything is
// written into it: created empty when missing, never through a symbolic link; an existing
// file keeps its content. False when that cannot be done.
bool PreparePrivateFile(const QString &path);

// Creates the folder and its missing parents, each for its owner only (0700); folders that
// already exist keep their modes. False when `path` is no folder afterwards.
bool MakePrivateFolder(const QString &path);

// The owner-only mode (0700) for a folder of the user's own that the program keeps, also when
// an older installation made it open to others. False when it is not such a folder.
bool KeepFolderPrivate(const QString &path);
