/*
 * Prepares and runs the program's SQL scripts. SplitStatements walks the text one character at a
 * time, keeping quoted texts and executable comments whole and dropping the other comments.
 * FillPlaceholders puts escaped values in place of ##names. Run executes the split statements in
 * order on one connection and adds the failing statement to the error.
 */
#include "core/db/SqlScript.h"

#include "core/db/Db.h"

#include <QRegularExpression>

namespace sqlscript {

namespace {

bool StartsLineComment(const QString &script, qsizetype i)
{
    // A "#" starts a comment wherever it stands outside quotes, even in the middle of a line.
    if (script[i] == '#')
        return true;
    // "--" starts a comment only when a space or control character (or the end) follows.
    if (script[i] != '-' || i + 1 >= script.size() || script[i + 1] != '-')
        return false;
    // Example: "x--1" stays as text (x minus minus one), while "x-- note" ends at x.
    return i + 2 >= script.size() || script[i + 2].unicode() <= ' ';
}

} // namespace

QStringList SplitStatements(const QString &script)
{
    QStringList statements;
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;

    // The statement is trimmed and dropped when empty, so ";;" or blanks after the last ";" add
    // nothing.
    auto finish = [&] {
        const QString statement = current.trimmed();
        if (!statement.isEmpty())
            statements << statement;
        current.clear();
    };

    while (i < n) {
        const QChar c = script[i];
        if (c == '\'' || c == '"' || c == '`') {
            // A quoted text or name: runs to the matching quote; a doubled quote stays
            // inside, and in texts a backslash takes the next character with it.
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                // A backslash as the last character pushes j past the end, so the quote counts as
                // unclosed.
                if (c != '`' && script[j] == '\\') {
                    j += 2;
                    continue;
                }
                if (script[j] == c) {
                    // Example: 'it''s' stays one text instead of ending after "it".
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++j;
            }
            if (!closed)
                throw db::DbError(QStringLiteral("Lezáratlan idézőjel (%1) az SQL szkriptben: %2")
                                      .arg(c)
                                      .arg(script.mid(i, 60)));
            // The whole quoted span, both quotes included, is copied unchanged.
            current += script.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                throw db::DbError(QStringLiteral("Lezáratlan megjegyzés az SQL szkriptben: %1").arg(script.mid(i, 60)));
            if (i + 2 < n && script[i + 2] == '!')
                current += script.mid(i, end + 2 - i); // executed by the server
            else
                current += ' ';
            i = end + 2;
        } else if (StartsLineComment(script, i)) {
            const qsizetype end = script.indexOf('\n', i);
            // Keeping the break separates the text that follows from the text before the comment.
            i = end < 0 ? n : end; // the line break itself stays
        } else if (c == ';') {
            finish();
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    finish();
    return statements;
}

QString FillPlaceholders(const QString &script, const QMap<QString, QString> &values)
{
    // The match is greedy, so "##NAME2" is one name and never ##NAME followed by 2.
    static const QRegularExpression placeholder(QStringLiteral("##[A-Za-z0-9_]+"));
    QString result;
    result.reserve(script.size());
    qsizetype last = 0;
    auto it = placeholder.globalMatch(script);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(0);
        const auto value = values.constFind(name);
        if (value == values.constEnd())
            throw db::DbError(QStringLiteral("Ismeretlen helyettesítendő név az SQL szkriptben: %1").arg(name));
        const QString literal = db::QuoteText(*value);
        result += QStringView(script).mid(last, match.capturedStart() - last);
        result += QStringView(literal).mid(1, literal.size() - 2);
        last = match.capturedEnd();
    }
    // The text after the last placeholder, or the whole script when there is none.
    result += QStringView(script).mid(last);
    return result;
}

void Run(const QSqlDatabase &database, const QString &script)
{
    for (const QString &statement : SplitStatements(script)) {
        try {
            db::Exec(database, statement);
        } catch (const db::DbError &error) {
            // The statement is folded onto one line and cut at 120 characters, and the server's
            // native code is kept in the new error.
            QString shown = statement.simplified();
            if (shown.size() > 120)
                shown = shown.left(120) + QStringLiteral("...");
            throw db::DbError(QStringLiteral("%1\nUtasítás: %2").arg(error.message(), shown), error.nativeCode());
        }
    }
}

} // namespace sqlscript
