#include "bank/XmlStatementDocument.h"

#include "core/platform/CodePage.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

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

// UTF-16 and UTF-32: by their byte order mark, which the parser reads itself, or else by
// where the zero bytes of the first character stand (a file may begin with a blank as well
// as with "<"). Nothing for a file of 8-bit characters.
std::optional<pugi::xml_encoding> WideEncoding(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE"))
        return pugi::encoding_auto;
    if (bytes.size() < 2 || (bytes[0] != '\0' && bytes[1] != '\0'))
        return std::nullopt;
    const bool four = bytes.size() >= 4;
    if (bytes[0] == '\0')
        return four && bytes[1] == '\0' ? pugi::encoding_utf32_be : pugi::encoding_utf16_be;
    return four && bytes[2] == '\0' && bytes[3] == '\0' ? pugi::encoding_utf32_le : pugi::encoding_utf16_le;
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
    auto document = std::make_shared<pugi::xml_document>();
    const QByteArray encoding = DeclaredEncoding(bytes);
    pugi::xml_parse_result parsed;
    if (IsUtf8Name(encoding)) {
        // UTF-8, or UTF-16 and UTF-32. Bytes that are not UTF-8 (a file in a Windows code
        // page declaring UTF-8) make no XML document.
        const std::optional<pugi::xml_encoding> wide = WideEncoding(bytes);
        if (!wide && !bytes.isValidUtf8())
            return std::nullopt;
        parsed = document->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kParseOptions,
                                       wide.value_or(pugi::encoding_utf8));
    } else {
        const std::optional<QByteArray> utf8 = DeclaredToUtf8(bytes, encoding);
        if (!utf8)
            return std::nullopt;
        parsed = document->load_buffer(utf8->constData(), static_cast<size_t>(utf8->size()), kParseOptions,
                                       pugi::encoding_utf8);
    }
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
