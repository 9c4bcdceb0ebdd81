#pragma once

#include "bank/StatementTextFile.h"
#include "bank/TextLayoutParse.h"

#include <QList>
#include <QString>
#include <QStringList>

class RecordParse;

// What the recognition of a layout looks at: the number of lines and the first two lines as
// the file's code page reads them, the first line read as UTF-8, and the file for the rest.
struct TextLayoutProbe {
    const StatementTextFile &file;
    int count;
    QString l1, l2, u1;
};

// One text statement layout: whether a file is of it, how its records are gathered from the
// lines, and how one record is read. A layout is known by its number (1-18), which is kept
// with the statement.
struct TextLayout {
    enum class Fit {
        No,         // not of this layout: the next one is tried
        Yes,        // of this layout
        Unreadable, // of this layout's family but too short to read: no other layout is tried
    };

    int number;
    Fit (*fits)(const TextLayoutProbe &probe);
    QStringList (*records)(const StatementTextFile &file);
    RecordResult (*read)(const QString &record, RecordParse &parse);
};

// Every layout, in the order a file is tried against them.
const QList<TextLayout> &TextLayouts();

// The layout of this number, or nullptr.
const TextLayout *FindTextLayout(int number);
