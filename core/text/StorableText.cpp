/*
 * Prepares texts for a latin2 database column and counts characters the way such a column does.
 * ToStorableText copies a text, replacing typographic characters that have a plain equivalent, and
 * records the first character that Latin2Holds rejects. A caller can turn that character into a
 * user message with UnstorableTextMessage. CutToWidth and CharacterCount walk a text the same way,
 * taking a valid surrogate pair as one character and a lone surrogate as one.
 */
#include "core/text/StorableText.h"

#include <algorithm>
#include <array>

namespace {

// The characters of latin2 from 0xA0 to 0xFF; below 0x80 it is the same as Unicode, and 0x80 to
// 0x9F are control characters, never text.
constexpr std::array<char16_t, 96> kUpperHalf = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD,
    0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165,
    0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9,
    0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A,
    0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The plain equivalent of a typographic character, or nullptr when it has none.
const char *PlainEquivalent(char32_t c)
{
    // Every case is at or above 0xA0, so text below 0x80 is never rewritten.
    switch (c) {
    case 0x00A0: // no-break space (latin2 holds it, but it is a blank to the reader)
    case 0x2002: case 0x2003: case 0x2004: case 0x2005: case 0x2006: case 0x2007: case 0x2008: case 0x2009:
    case 0x200A: // en, em, third, quarter, sixth, figure, punctuation, thin and hair spaces
    case 0x202F: // narrow no-break space
        return " ";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: // hyphens and dashes
    case 0x2212: // minus sign
        return "-";
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: // “ ” „ ‟
    case 0x00AB: case 0x00BB: // « »
        return "\"";
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: // ‘ ’ ‚ ‛
    case 0x2039: case 0x203A: // ‹ ›
        return "'";
    case 0x2026: // …
        return "...";
    default:
        return nullptr;
    }
}

bool NeedsLook(char16_t unit)
{
    // Only such a unit can be rewritten or refused, which lets a pure ASCII text skip the copy in
    // ToStorableText.
    return unit >= 0x80;
}

} // namespace

bool Latin2Holds(char32_t character)
{
    // Below 0x80 latin2 matches Unicode; 0x80 to 0x9F and anything above 0xFFFF fail the range
    // test. The 0xFFFF bound keeps the cast to char16_t exact, so the table search compares the
    // real code point.
    if (character < 0x80)
        return true;
    return character >= 0xA0 && character <= 0xFFFF
           && std::find(kUpperHalf.begin(), kUpperHalf.end(), static_cast<char16_t>(character)) != kUpperHalf.end();
}

StorableText ToStorableText(const QString &text)
{
    // A text without any unit at or above 0x80 is returned as it is, with nothing refused.
    const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return NeedsLook(c.unicode()); });
    if (first == text.cend())
        return {text};
    StorableText storable;
    QString &written = storable.text;
    // The extra room is for replacements longer than their source, such as three points for one
    // ellipsis.
    written.reserve(text.size() + 8);
    written.append(QStringView(text.cbegin(), first));
    for (auto it = first; it != text.cend(); ++it) {
        const auto from = it;
        char32_t c = it->unicode();
        // A high surrogate followed by a low one is read as one code point and both units are
        // consumed. A lone surrogate stays as its own unit, which Latin2Holds refuses;
        // UnstorableTextMessage shows that case as a replacement character.
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        // The replacement is tried before the latin2 test, so U+00A0, which latin2 holds, is still
        // written as a blank.
        if (const char *plain = PlainEquivalent(c)) {
            written.append(QLatin1String(plain));
        } else {
            // The range from..it+1 covers both units of a pair, so a refused character is kept
            // whole in the text.
            written.append(QStringView(from, it + 1));
            // Only the first refused character is recorded; later ones stay in the text without
            // being reported.
            if (!Latin2Holds(c) && !storable.refused)
                storable.refused = c;
        }
    }
    return storable;
}

QString UnstorableTextMessage(const QString &field, char32_t character)
{
    // Half of a surrogate pair is no character to show.
    const QString shown = QChar::isSurrogate(character) ? QString(QChar::ReplacementCharacter) : QString::fromUcs4(&character, 1);
    // At least four uppercase hex digits: 0xE9 gives "U+00E9" and 0x1F600 gives "U+1F600".
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper();
    // With no field name the message speaks of the text in general instead of naming a field.
    const QString what = field.isEmpty() ? QStringLiteral("A szöveg") : QStringLiteral("A(z) \"%1\" mező").arg(field);
    return QStringLiteral("%1 olyan karaktert tartalmaz, amelyet az adatbázis nem tud tárolni: \"%2\" (%3). "
                          "Kérem javítsa!")
        .arg(what, shown, code);
}

QString CutToWidth(const QString &text, qsizetype width)
{
    // A text with no more units than width cannot have more characters, so it is returned without
    // counting.
    if (text.size() <= width)
        return text;
    qsizetype end = 0;
    // end moves two units over a valid pair and one otherwise and stops after width characters, so
    // left(end) never splits a pair.
    for (qsizetype characters = 0; end < text.size() && characters < width; ++characters)
        end += text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

qsizetype CharacterCount(const QString &text)
{
    qsizetype characters = 0;
    // Same stepping as CutToWidth: a valid surrogate pair counts once, a lone surrogate once.
    for (qsizetype i = 0; i < text.size(); ++characters)
        i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return characters;
}
