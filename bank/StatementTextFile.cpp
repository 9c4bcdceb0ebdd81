/*
 * Reads a statement file whole and splits its bytes into lines, leaving decoding to the line
 * accessors, which read a line either as Windows-1250 or as UTF-8 narrowed to Windows-1250.
 * lineWithNul lets a caller reject a file holding a NUL byte by naming the line.
 */
#include "bank/StatementTextFile.h"

#include "core/platform/CodePage.h"

#include <QFile>

std::optional<StatementTextFile> StatementTextFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open also gives nothing, never a partly read file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return fromBytes(bytes);
}

StatementTextFile StatementTextFile::fromBytes(const QByteArray &bytes)
{
    StatementTextFile file;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        file.m_lines.append(bytes.mid(start, i - start));
        // CR LF is one break: skipping its LF keeps it from closing an empty line, so "a\r\nb"
        // gives two lines, not three.
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        file.m_lines.append(bytes.mid(start));
    return file;
}

QString StatementTextFile::line(int n) const
{
    return FromWindows1250(m_lines.at(n - 1));
}

QString StatementTextFile::utf8Line(int n) const
{
    return FromUtf8ThroughWindows1250(m_lines.at(n - 1));
}

int StatementTextFile::lineWithNul() const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].contains('\0'))
            return static_cast<int>(i) + 1;
    return 0;
}
