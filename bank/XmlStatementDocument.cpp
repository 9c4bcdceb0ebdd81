#include "bank/XmlStatementDocument.h"

#include "bank/Statement.h"
#include "bank/StatementMessages.h"
#include "core/platform/CodePage.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// The encoding named in the XML declaration of an 8-bit file, or "" when there is none.
QByteArray DeclaredEncoding(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(bytes.left(end)));
    return match.hasMatch() ? match.captured(1).toLatin1().toUpper() : QByteArray();
}

bool IsUtf8Name(const QByteArray &encoding)
{
    return encoding.isEmpty() || encoding == "UTF-8" || encoding == "UTF8";
}

bool IsLatin2Name(const QByteArray &encoding)
{
    QByteArray name = encoding;
    name.replace('-', "").replace('_', "");
    return name == "ISO88592" || name == "LATIN2" || name == "L2" || name == "CSISOLATIN2" || name == "ISOIR101"
           || name.startsWith("ISO88592:");
}

// The file's bytes in UTF-8. Bytes 0x80 to 0x9F are control characters in latin2, never text:
// a file that declares latin2 and holds them was written in Windows-1250, whose dashes and
// quotes stand there ("–" 0x96, "„" 0x84, "”" 0x94), so they are read as Windows-1250 reads them.
// The few that Windows-1250 leaves empty stay what latin2 makes of them.
std::optional<QByteArray> DeclaredToUtf8(const QByteArray &bytes, const QByteArray &encoding)
{
    if (!IsLatin2Name(encoding))
        return ToUtf8From(bytes, encoding);
    QByteArray utf8;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        const auto byte = i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
        if (i < bytes.size() && (byte < 0x80 || byte > 0x9F))
            continue;
        const std::optional<QByteArray> run = ToUtf8From(bytes.mid(start, i - start), encoding);
        if (!run)
            return std::nullopt;
        utf8 += *run;
        if (i < bytes.size()) {
            const QByteArray one(1, static_cast<char>(byte));
            utf8 += ToUtf8From(one, QByteArrayLiteral("WINDOWS-1250")).value_or(*ToUtf8From(one, encoding));
        }
        start = i + 1;
    }
    return utf8;
}

// UTF-16 and UTF-32: by their byte order mark, or else by where the zero bytes of the first
// character stand (a file may begin with a blank as well as with "<"). The name iconv knows
// them by; "" for a file of 8-bit characters.
QByteArray WideEncoding(const QByteArray &bytes)
{
    if (bytes.startsWith(QByteArrayLiteral("\xFF\xFE\0\0")) || bytes.startsWith(QByteArrayLiteral("\0\0\xFE\xFF")))
        return "UTF-32";
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE"))
        return "UTF-16";
    if (bytes.size() < 2 || (bytes[0] != '\0' && bytes[1] != '\0'))
        return {};
    const bool four = bytes.size() >= 4;
    if (bytes[0] == '\0')
        return four && bytes[1] == '\0' ? "UTF-32BE" : "UTF-16BE";
    return four && bytes[2] == '\0' && bytes[3] == '\0' ? "UTF-32LE" : "UTF-16LE";
}

// The file's text in UTF-8, or nothing when its bytes are not valid in its encoding.
std::optional<QByteArray> DocumentUtf8(const QByteArray &bytes)
{
    const QByteArray encoding = DeclaredEncoding(bytes);
    if (!IsUtf8Name(encoding))
        return DeclaredToUtf8(bytes, encoding);
    // UTF-8, or UTF-16 and UTF-32. Bytes that are not UTF-8 (a file in a Windows code page
    // declaring UTF-8) make no XML document.
    if (const QByteArray wide = WideEncoding(bytes); !wide.isEmpty())
        return ToUtf8From(bytes, wide);
    if (!bytes.isValidUtf8())
        return std::nullopt;
    return bytes;
}

// Whether XML may hold the character (as itself or as a reference).
bool IsXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// The value of the character reference ("&#65;", "&#x41;") at `at`, or nothing when none
// stands there. A value too large for any character gives 0x110000.
std::optional<char32_t> ReferenceAt(const QByteArray &text, qsizetype at)
{
    if (!text.mid(at, 2).startsWith("&#"))
        return std::nullopt;
    qsizetype i = at + 2;
    const bool hex = i < text.size() && text[i] == 'x';
    if (hex)
        ++i;
    const qsizetype digitsFrom = i;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        value = std::min<quint64>(value * (hex ? 16 : 10) + digit, 0x110000);
    }
    if (i == digitsFrom || i >= text.size() || text[i] != ';')
        return std::nullopt;
    return static_cast<char32_t>(value);
}

// A file that begins as XML does ("<", after a byte order mark and blanks).
bool BeginsAsXml(const QByteArray &utf8)
{
    qsizetype i = utf8.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < utf8.size() && (utf8[i] == ' ' || utf8[i] == '\t' || utf8[i] == '\r' || utf8[i] == '\n'))
        ++i;
    return i < utf8.size() && utf8[i] == '<';
}

// Refuses a NUL character, or a reference to a character XML does not hold ("&#0;"), naming
// the line: the parser would end the text at it, or keep a control character in it. Blind to
// comments and CDATA sections, which statements do not hold.
void RefuseUnfitCharacters(const QByteArray &utf8)
{
    int line = 1;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= utf8.size() || utf8[i + 1] != '\n')))
            ++line;
        else if (c == '\0')
            throw StatementReadingStopped(statement_messages::UnfitCharacter(line, 0));
        else if (c == '&')
            if (const std::optional<char32_t> referenced = ReferenceAt(utf8, i); referenced && !IsXmlCharacter(*referenced))
                throw StatementReadingStopped(statement_messages::UnfitCharacter(line, *referenced));
    }
}

// Text beside the root element is kept as the document's own nodes (the parser skips it
// otherwise), so that HasOneRoot sees it.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_fragment;

// One root element, and no text beside it.
bool HasOneRoot(const pugi::xml_document &document)
{
    int elements = 0;
    for (const pugi::xml_node &node : document.children()) {
        if (node.type() == pugi::node_element)
            ++elements;
        else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            return false;
    }
    return elements == 1;
}

QString XPathOf(const QString &path)
{
    QStringList steps;
    for (const QString &name : path.split(QLatin1Char('/')))
        steps << QStringLiteral("*[local-name()='%1']").arg(name);
    return steps.join(QLatin1Char('/'));
}

// Walks the element's subtree in document order without recursing, so the depth of a
// file's nesting never reaches the stack.
void AppendText(const pugi::xml_node &element, QString &text)
{
    pugi::xml_node node = element.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += QString::fromUtf8(node.value());
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling() && node != element)
            node = node.parent();
        if (!node || node == element)
            break;
        node = node.next_sibling();
    }
}

// Statements nest a handful of levels; a file nested deeper than this is no statement.
constexpr int kMaxDepth = 256;

bool NestedTooDeep(const pugi::xml_node &root)
{
    int depth = 0;
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.first_child()) {
            node = node.first_child();
            if (++depth > kMaxDepth)
                return true;
            continue;
        }
        while (node && !node.next_sibling() && node != root) {
            node = node.parent();
            --depth;
        }
        if (!node || node == root)
            break;
        node = node.next_sibling();
    }
    return false;
}

} // namespace

std::optional<XmlStatementDocument> XmlStatementDocument::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return fromBytes(bytes);
}

std::optional<XmlStatementDocument> XmlStatementDocument::fromBytes(const QByteArray &bytes)
{
    const std::optional<QByteArray> utf8 = DocumentUtf8(bytes);
    if (!utf8)
        return std::nullopt;
    if (BeginsAsXml(*utf8))
        RefuseUnfitCharacters(*utf8);
    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result parsed = document->load_buffer(utf8->constData(), static_cast<size_t>(utf8->size()),
                                                                kParseOptions, pugi::encoding_utf8);
    if (!parsed || !HasOneRoot(*document) || NestedTooDeep(*document))
        return std::nullopt;
    XmlStatementDocument result;
    result.m_document = std::move(document);
    return result;
}

pugi::xml_node FindElement(const pugi::xml_node &from, const QString &path)
{
    return from.select_node(XPathOf(path).toUtf8().constData()).node();
}

pugi::xpath_node_set FindElements(const pugi::xml_node &from, const QString &path)
{
    return from.select_nodes(XPathOf(path).toUtf8().constData());
}

QString TextOf(const pugi::xml_node &element)
{
    QString text;
    AppendText(element, text);
    return text;
}

std::optional<QString> AttributeText(const pugi::xml_node &element, int index)
{
    int i = 0;
    for (const pugi::xml_attribute &attribute : element.attributes())
        if (i++ == index)
            return QString::fromUtf8(attribute.value());
    return std::nullopt;
}
