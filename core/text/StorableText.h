#pragma once

#include <QString>

// Texts as the databases keep them. The databases hold latin2 (ISO 8859-2); a connection talks
// UTF-8 and the server converts. Typographic characters that latin2 lacks but that have a plain
// equivalent are written as it: dashes and the minus sign as "-", double quotes („ ” “ ‟ « »)
// as '"', single quotes (‘ ’ ‚ ‛ ‹ ›) as "'", the ellipsis as "...", and a non-breaking or
// other wide space as a blank. Any other character latin2 cannot hold as text (the euro sign, a
// bullet, a letter of another alphabet, a control character from U+0080 to U+009F) has no
// place in the database.
struct StorableText {
    QString text;          // the text as it is written; characters latin2 cannot hold are kept as they are
    char32_t refused = 0;  // the first character latin2 cannot hold (0: none)

    bool storable() const { return refused == 0; }
};

// Whether latin2 holds the character.
bool Latin2Holds(char32_t character);

// The text as it is written into the database, with the first character that stops it.
StorableText ToStorableText(const QString &text);

// The message of a text that cannot be written: names the field (a label the user knows, or
// nothing when the statement does not tell) and the character with its code.
QString UnstorableTextMessage(const QString &field, char32_t character);

// The text cut to at most width characters, as a column of that width counts them: a character
// beyond the basic plane (a pair of surrogates) is one, and a cut never falls inside it.
QString CutToWidth(const QString &text, qsizetype width);

// The number of characters of a text as a column counts them: a pair of surrogates is one.
qsizetype CharacterCount(const QString &text);
