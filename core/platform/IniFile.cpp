/*
 * Keeps an ini file in memory as its lines in file order, each holding its text and what it parsed
 * to, so that saving changes only the lines that were written to. reload() builds the list. The
 * finders return the first matching header or key line by lower-cased name, and the readers
 * convert that line's value. writeString() edits or inserts a line after checking that it would
 * read back the same, and save() writes every line's text back out. A refused write leaves m_error
 * set, which stops save().
 */
#include "core/platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    // Reads at once, so a missing file starts empty and later writes build it from nothing.
    reload();
}

bool IniFile::exists() const
{
    return QFileInfo::exists(m_path);
}

void IniFile::reload()
{
    m_lines.clear();
    QFile file(m_path);
    // A missing or unreadable file leaves the list empty and records no error.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    QString section;
    while (!in.atEnd()) {
        Line line;
        line.text = in.readLine();
        const QString trimmed = line.text.trimmed();
        // A header's name runs to its first ']', trimmed and lower-cased: "[ Net ] x" opens
        // section "net". Every later line, and the header itself, carries that section until the
        // next header.
        if (trimmed.startsWith('[') && trimmed.contains(']')) {
            section = trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed().toLower();
            line.isSectionHeader = true;
        } else if (!trimmed.startsWith(';') && trimmed.contains('=')) {
            // Comments and lines without '=' keep an empty key and are written back as read. A key
            // line splits at its first '=', so "a=b=c" gives key "a" and value "b=c".
            const int eq = trimmed.indexOf('=');
            line.key = trimmed.left(eq).trimmed().toLower();
            line.value = trimmed.mid(eq + 1).trimmed();
        }
        line.section = section;
        m_lines.push_back(line);
    }
}

int IniFile::findSection(const QString &section) const
{
    const QString wanted = section.toLower();
    // The first header of that name wins, so writeString() puts new keys under it even when the
    // section appears again later.
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].isSectionHeader && m_lines[i].section == wanted)
            return static_cast<int>(i);
    return -1;
}

int IniFile::findKey(const QString &section, const QString &key) const
{
    const QString s = section.toLower();
    const QString k = key.toLower();
    // Among duplicate keys the first wins, in whichever occurrence of the section it stands.
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (!m_lines[i].isSectionHeader && m_lines[i].section == s && m_lines[i].key == k)
            return static_cast<int>(i);
    return -1;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section) >= 0;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int i = findKey(section, key);
    return i < 0 ? defaultValue : m_lines[i].value;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    bool ok = false;
    QString text = m_lines[i].value;
    // A "0x" prefix in either case reads as hexadecimal, so "0x1F" gives 31. Anything toInt
    // rejects, such as "12abc" or "-0x10", gives the default.
    int value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any non-zero number reads as true. Text that is not a number, such as "true", gives the
    // default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

namespace {

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Why section, key and value would not read back as that one key's value; "" when they would.
QString LineFault(const QString &section, const QString &key, const QString &value)
{
    const QString where = QStringLiteral("[%1] %2").arg(section, key).simplified();
    // A ']' would end the header early on rereading: section "a]b" would come back as "a".
    if (HasLineBreak(section) || section.contains(QLatin1Char(']')) || section.trimmed().isEmpty())
        return QStringLiteral("Érvénytelen ini szakasznév: %1").arg(section.simplified());
    const QString trimmedKey = key.trimmed();
    // Each refused key would reread as something else: a '=' splits it, a leading '[' makes it a
    // header and a leading ';' makes it a comment.
    if (HasLineBreak(key) || trimmedKey.isEmpty() || key.contains(QLatin1Char('=')) || trimmedKey.startsWith(QLatin1Char('['))
        || trimmedKey.startsWith(QLatin1Char(';')))
        return QStringLiteral("Érvénytelen ini kulcs: %1").arg(where);
    if (HasLineBreak(value))
        return QStringLiteral("Az ini fájlba írt érték nem tartalmazhat sortörést: %1").arg(where);
    return {};
}

} // namespace

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // A refusal records the reason and changes no line. Nothing here clears m_error, so every
    // later save() fails.
    const QString fault = LineFault(section, key, value);
    if (!fault.isEmpty()) {
        m_error = fault;
        return;
    }
    const int existing = findKey(section, key);
    if (existing >= 0) {
        Line &line = m_lines[existing];
        // The key keeps its spelling from the file, less the surrounding spaces: "  Port = 21"
        // becomes "Port=3306".
        const QString spelled = line.text.left(line.text.indexOf('=')).trimmed();
        line.value = value;
        line.text = spelled + '=' + value;
        return;
    }
    Line line;
    line.section = section.toLower();
    line.key = key.toLower();
    line.value = value;
    // A new line spells the key and the section as given; only the lookup copies are lower case.
    line.text = key + '=' + value;

    const int header = findSection(section);
    if (header < 0) {
        // A blank line parts the new section from the one before it. It carries the last line's
        // section, so lookups still count it as part of that section.
        if (!m_lines.empty() && !m_lines.back().text.trimmed().isEmpty())
            m_lines.push_back(Line{QString(), m_lines.back().section, {}, {}, false});
        Line head;
        head.text = '[' + section + ']';
        head.section = line.section;
        head.isSectionHeader = true;
        m_lines.push_back(head);
        m_lines.push_back(line);
        return;
    }
    // After the section's last non-empty line.
    size_t at = static_cast<size_t>(header) + 1;
    // The scan stops at the next header, so a new key goes after the section's last non-blank line
    // and before its trailing blanks. With "[a]", "x=1", "" and "[b]", the key lands between "x=1"
    // and the blank line.
    for (size_t i = at; i < m_lines.size() && !m_lines[i].isSectionHeader; ++i)
        if (!m_lines[i].text.trimmed().isEmpty())
            at = i + 1;
    m_lines.insert(m_lines.begin() + static_cast<long>(at), line);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    // Written in decimal, so a value that was read as hex comes back as decimal.
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::save() const
{
    if (!m_error.isEmpty())
        return false;
    QSaveFile file(m_path);
    // The permissions are set on the file being written before any text goes into it. A failed
    // open or setPermissions leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    QTextStream out(&file);
    for (const Line &line : m_lines)
        out << line.text << '\n';
    out.flush();
    // The old file is replaced only when commit() succeeds.
    return file.commit();
}
