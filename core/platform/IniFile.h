#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// An ini file with the Windows rules: section and key names match regardless of
// letter case, values are trimmed and written plainly, and lines this class does not
// understand or keys it is not asked about are kept as they stand.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    // Rereads the file; a missing or unreadable file reads as empty.
    void reload();

    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // Changes the value in memory; an existing key keeps its spelling and place. A section,
    // key or value that would not stay on its one line (a line break; a key holding "=" or
    // starting like a section or comment; a section holding "]") is refused: nothing changes,
    // error() says which, and save() then writes nothing.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Writes the file aside and renames it over the old one, readable and writable by its
    // owner only (the files hold passwords). Returns false on failure, and without writing
    // after a refused write.
    bool save() const;

    // Why the last refused write was refused; "" when none was.
    const QString &error() const { return m_error; }

private:
    struct Line {
        QString text;    // the line as read or written
        QString section; // the section it belongs to (lower case), "" before the first
        QString key;     // lower-case key for key lines, empty otherwise
        QString value;
        bool isSectionHeader = false;
    };

    int findKey(const QString &section, const QString &key) const;
    int findSection(const QString &section) const;

    QString m_path;
    std::vector<Line> m_lines;
    QString m_error;
};
