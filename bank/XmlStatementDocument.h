#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <optional>

// An XML statement file loaded for reading by paths. The file's declared code page is
// honoured (UTF-8, UTF-16, Windows-1250, ISO-8859-2 and whatever else iconv knows).
class XmlStatementDocument {
public:
    // Nothing when the file cannot be read or is not well-formed XML, bytes that are not
    // valid in the declared code page included. A file that begins as XML and holds a NUL
    // character, or a reference to a character XML does not hold ("&#0;"), is refused with
    // StatementReadingStopped naming its line.
    static std::optional<XmlStatementDocument> load(const QString &path);
    static std::optional<XmlStatementDocument> fromBytes(const QByteArray &bytes);

    // The document node: paths from here name the root element first.
    pugi::xml_node document() const { return *m_document; }

private:
    std::shared_ptr<pugi::xml_document> m_document;
};

// Paths of element names separated by "/", each step a child of the one before. Names are
// matched without their namespace prefix, so a default or named namespace does not hinder.

// The first element the path finds from `from`, or a null node.
pugi::xml_node FindElement(const pugi::xml_node &from, const QString &path);
// Every element the path finds, in document order.
pugi::xpath_node_set FindElements(const pugi::xml_node &from, const QString &path);

// The text of an element: the text of all its descendants joined, as the file writes it
// (text that is only blanks and line breaks between elements does not count).
QString TextOf(const pugi::xml_node &element);

// The text of the element's attribute at index (from 0, in document order); nothing when the
// element has fewer attributes.
std::optional<QString> AttributeText(const pugi::xml_node &element, int index);
