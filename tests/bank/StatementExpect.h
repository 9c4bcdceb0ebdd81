#pragma once

#include "bank/Statement.h"
#include "core/platform/CodePage.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <initializer_list>
#include <string>
#include <vector>

// A raw line as a test expects it: the date as yyyy-MM-dd ("" for none), the amount as
// an exact decimal text.
struct ExpectedLine {
    int id;
    const char *date;
    const char *amount;
    const char *tranzakcio;
    const char *bankpartner;
    const char *ellenszla;
    const char *kozlemeny;
};

inline void ExpectLines(const QList<StatementLine> &lines, const std::vector<ExpectedLine> &expected)
{
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const StatementLine &line = lines[static_cast<qsizetype>(i)];
        const ExpectedLine &e = expected[i];
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(line.id, e.id);
        EXPECT_EQ(line.datum.toString(Qt::ISODate), QString::fromUtf8(e.date));
        EXPECT_EQ(line.utalertek, *Decimal::parse(QString::fromUtf8(e.amount)));
        EXPECT_EQ(line.tranzakcio, QString::fromUtf8(e.tranzakcio));
        EXPECT_EQ(line.bankpartner, QString::fromUtf8(e.bankpartner));
        EXPECT_EQ(line.ellenszla, QString::fromUtf8(e.ellenszla));
        EXPECT_EQ(line.kozlemeny, QString::fromUtf8(e.kozlemeny));
    }
}

// Lines written in UTF-8 source, joined with CR LF, as the bytes of a file in that code page.
inline QByteArray Utf8File(std::initializer_list<const char *> lines)
{
    QByteArray bytes;
    for (const char *line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

inline QByteArray Cp1250File(std::initializer_list<const char *> lines)
{
    return ToWindows1250(QString::fromUtf8(Utf8File(lines)));
}
