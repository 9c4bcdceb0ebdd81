#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

// A member of a zip file as text ("" when it cannot be read); needs the unzip program.
QString ZipMember(const QString &zip, const QString &name);

// A written workbook read back: the parts of its first sheet that the exports decide.
struct XlsxReadBack {
    struct Cell {
        int style = 0;
        QString type;  // "s" for a shared string
        QString text;  // the shared string or the number as written
        bool hasValue = false;
    };
    struct Font {
        bool bold = false;
        double size = 0;
        QString color;
        QString name;
    };

    QString workbookXml;
    QString sheetXml;
    QString sheetName;
    QMap<QString, Cell> cells;  // by reference, "A1"
    QMap<int, QString> widths;  // 1-based column -> width as written
    QMap<int, QString> numFmts;
    QList<Font> fonts;
    QList<std::pair<int, int>> xfs; // numFmtId, fontId

    explicit XlsxReadBack(const QString &file);

    QString text(const QString &ref) const { return cells.value(ref).text; }
    Font font(const QString &ref) const { return fonts.value(xfs.value(cells.value(ref).style).second); }
    int numFmtId(const QString &ref) const { return xfs.value(cells.value(ref).style).first; }
    QString numFmt(const QString &ref) const { return numFmts.value(numFmtId(ref)); }
};
