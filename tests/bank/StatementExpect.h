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
    const char *transactionText;
    const char *bankPartner;
    const char *counterAccount;
    const char *remark;
};

inline void ExpectLines(const QList<StatementLine> &lines, const std::vector<ExpectedLine> &expected)
{
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const StatementLine &line = lines[static_cast<qsizetype>(i)];
        const ExpectedLine &e = expected[i];
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(line.id, e.id);
        EXPECT_EQ(line.date.toString(Qt::ISODate), QString::fromUtf8(e.date));
        EXPECT_EQ(line.signedAmount, *Decimal::parse(QString::fromUtf8(e.amount)));
        EXPECT_EQ(line.transactionText, QString::fromUtf8(e.transactionText));
        EXPECT_EQ(line.bankPartner, QString::fromUtf8(e.bankPartner));
        EXPECT_EQ(line.counterAccount, QString::fromUtf8(e.counterAccount));
        EXPECT_EQ(line.remark, QString::fromUtf8(e.remark));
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
