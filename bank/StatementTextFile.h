#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The lines of a text statement file as bytes. CR, LF or CR LF end a line; a line break at
// the very end of the file does not make an empty last line. Lines are counted from 1.
class StatementTextFile {
public:
    // Nothing when the file cannot be opened or read.
    static std::optional<StatementTextFile> load(const QString &path);
    static StatementTextFile fromBytes(const QByteArray &bytes);

    int count() const { return static_cast<int>(m_lines.size()); }
    // Line n (1 to count()) read as Windows-1250.
    QString line(int n) const;
    // Line n read as UTF-8 and kept to what Windows-1250 holds ("?" for anything else).
    QString utf8Line(int n) const;
    // The first line that holds a NUL byte, which no statement's text holds; 0 when none does.
    int lineWithNul() const;

private:
    QList<QByteArray> m_lines;
};
