#include "bank/XmlStatementDocument.h"

#include "core/CodePage.h"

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

QString XPathOf(const QString &path)
{
    QStringList steps;
    for (const QString &name : path.split(QLatin1Char('/')))
        steps << QStringLiteral("*[local-name()='%1']").arg(name);
    return steps.join(QLatin1Char('/'));
}

void AppendText(const pugi::xml_node &node, QString &text)
{
    for (const pugi::xml_node &child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += QString::fromUtf8(child.value());
        else if (child.type() == pugi::node_element)
            AppendText(child, text);
    }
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
        // UTF-8, or UTF-16 and UTF-32 recognised by their byte order.
        parsed = document->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
    } else {
        const std::optional<QByteArray> utf8 = ToUtf8From(bytes, encoding);
        if (!utf8)
            return std::nullopt;
        parsed = document->load_buffer(utf8->constData(), static_cast<size_t>(utf8->size()), pugi::parse_default,
                                       pugi::encoding_utf8);
    }
    if (!parsed || !document->document_element())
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
    return text.trimmed();
}

std::optional<QString> AttributeText(const pugi::xml_node &element, int index)
{
    int i = 0;
    for (const pugi::xml_attribute &attribute : element.attributes())
        if (i++ == index)
            return QString::fromUtf8(attribute.value());
    return std::nullopt;
}
