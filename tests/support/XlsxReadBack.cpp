/*
 * Reads a written xlsx workbook back by extracting its XML members with the unzip program and
 * scanning each of them with a stream reader. The workbook gives the first sheet's name, the
 * shared strings resolve cells of type "s", sheet1 gives the cells and column widths, and
 * styles.xml gives number formats, fonts and the cell formats that link a style index to a font
 * and a number format. The header's lookups then go from cell to xf to font or format, and each
 * returns an empty default when an index is missing.
 */
#include "tests/support/XlsxReadBack.h"

#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

QString ZipMember(const QString &zip, const QString &name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, name});
    // Waits up to QProcess's default limit. A missing file, member or unzip program leaves the
    // output empty, and the readers below then find no elements.
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

XlsxReadBack::XlsxReadBack(const QString &file)
{
    workbookXml = ZipMember(file, QStringLiteral("xl/workbook.xml"));
    QXmlStreamReader workbook(workbookXml);
    while (!workbook.atEnd())
        if (workbook.readNext() == QXmlStreamReader::StartElement && workbook.name() == u"sheet" && sheetName.isEmpty())
            sheetName = workbook.attributes().value("name").toString();

    QStringList strings;
    QXmlStreamReader shared(ZipMember(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!shared.atEnd())
        if (shared.readNext() == QXmlStreamReader::StartElement && shared.name() == u"t")
            strings << shared.readElementText();

    sheetXml = ZipMember(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    QXmlStreamReader sheet(sheetXml);
    QString ref;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = sheet.attributes();
        if (sheet.name() == u"c") {
            // ref is kept so that the v element read next is stored on the cell that encloses it.
            // Missing t and s attributes give "" and 0.
            ref = a.value("r").toString();
            cells[ref].type = a.value("t").toString();
            cells[ref].style = a.value("s").toInt();
        } else if (sheet.name() == u"v") {
            const QString v = sheet.readElementText();
            cells[ref].hasValue = true;
            // A shared-string cell's v holds an index, so "3" gives strings[3]. Any other type
            // keeps the value exactly as written.
            cells[ref].text = cells[ref].type == u"s" ? strings.value(v.toInt()) : v;
        } else if (sheet.name() == u"col") {
            // A range to the last column of the sheet is cut at a width no test looks past.
            for (int col = a.value("min").toInt(); col <= a.value("max").toInt() && col <= 100; ++col)
                widths[col] = a.value("width").toString();
        }
    }

    // Fonts and xfs are appended in document order, so a list position is the index that an xf's
    // fontId or a cell's s attribute refers to.
    QXmlStreamReader styles(ZipMember(file, QStringLiteral("xl/styles.xml")));
    bool inFonts = false;
    bool inXfs = false;
    while (!styles.atEnd()) {
        styles.readNext();
        // End tags close the fonts and cellXfs sections, so xf elements in any other section, such
        // as cellStyleXfs, are not counted as cell formats.
        if (styles.isEndElement()) {
            if (styles.name() == u"fonts")
                inFonts = false;
            if (styles.name() == u"cellXfs")
                inXfs = false;
            continue;
        }
        if (!styles.isStartElement())
            continue;
        const auto a = styles.attributes();
        // Only formats the file declares are recorded, so an xf that uses a built-in id has no
        // entry here and numFmt() returns "".
        if (styles.name() == u"numFmt")
            numFmts[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
        else if (styles.name() == u"fonts")
            inFonts = true;
        else if (styles.name() == u"cellXfs")
            inXfs = true;
        else if (inFonts && styles.name() == u"font")
            fonts.append(Font());
        else if (inFonts && styles.name() == u"b")
            fonts.last().bold = true;
        else if (inFonts && styles.name() == u"sz")
            fonts.last().size = a.value("val").toDouble();
        else if (inFonts && styles.name() == u"color")
            fonts.last().color = a.value("rgb").toString();
        else if (inFonts && styles.name() == u"name")
            fonts.last().name = a.value("val").toString();
        else if (inXfs && styles.name() == u"xf")
            xfs.append({a.value("numFmtId").toInt(), a.value("fontId").toInt()});
    }
}
