#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

// Where a wrapped text of a report breaks into lines: at its blanks, and inside a word only
// where that word on its own is wider than its column. What stands on one line is for the
// caller to tell (TextMeasure tells it by the font); the rule itself needs no font.
namespace report {

// A blank a text breaks at: a space, a tab or another space, but not a non-breaking one.
bool IsBreakingBlank(QChar c);

// A part of a text: its first character and the one after its last.
struct TextSpan {
    qsizetype from = 0;
    qsizetype to = 0;
    friend bool operator==(const TextSpan &, const TextSpan &) = default;
};

// The words of a paragraph (a text without a line break), in order: the runs of characters
// between its blanks, except that a number in the format of the lists is one word with its
// thousands separators, and with its unit when one follows it after a blank ("3 456,78 m3",
// "-12 500 Ft", "1 db", "125 / 10000"). A unit is a short word (up to five characters, "Ft/hó")
// that does not start with a digit, a word starting with "/" ("/10000"), or "/" and a number.
QList<TextSpan> TextWords(QStringView paragraph);

// The parts of a word (one of TextWords) that a line too narrow for it keeps whole before it breaks
// between characters: a number with its unit parts at its blanks ("3 456,78 m3": "3", "456,78",
// "m3"); any other word is one part.
QList<TextSpan> WordParts(QStringView paragraph, const TextSpan &word);

// The characters of a text as a line breaks between them: a letter with its combining marks is one.
QList<TextSpan> TextCharacters(QStringView text);

// Whether a line (a part of a paragraph, without blanks at its end) stands on one line of the column.
using LineFits = std::function<bool(QStringView line)>;

// The lines of a paragraph in a column where `fits` tells what stands on one line. Words are
// added to a line while it fits; a word that does not fit on a line of its own starts a line and
// breaks: a number with its unit at its blanks first, then, as every word too wide alone, between
// two characters, as many on a line as fit (one at least). A line may start with the last piece
// of a word. The blanks where a line breaks belong to no line; those before the first word stay
// on the first line and a paragraph that fits is one line, its blanks at the end included.
QList<TextSpan> BreakParagraph(QStringView paragraph, const LineFits &fits);

// The text as it is drawn: each paragraph broken as BreakParagraph breaks it, its lines parted by
// "\n". A text none of whose paragraphs breaks comes back as it is.
QString BreakLines(const QString &text, const LineFits &fits);

} // namespace report
