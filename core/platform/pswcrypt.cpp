/*
 * Scrambles a byte text into key characters mixed with random noise characters, and reverses it.
 * Each byte becomes two symbols, its low and high nibble, each picked from a working copy of the
 * key that rotates after every symbol; the same byte therefore gives different symbols at
 * different positions. Noise comes only from alphabet characters absent from the key, so
 * unscrambling drops it by keeping key characters alone. The String forms go through Windows-1250
 * bytes.
 */
#include "core/platform/pswcrypt.h"

#include "core/platform/CodePage.h"

#include <QRandomGenerator>

namespace pswcrypt {

namespace {

const QByteArray kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";

// ABCD becomes DABC.
void Rotate(QByteArray &workingKey)
{
    // Valid keys have at least 16 characters, so this early return only guards short keys.
    if (workingKey.size() < 2)
        return;
    const char last = workingKey.back();
    workingKey.chop(1);
    workingKey.prepend(last);
}

QByteArray NoisePool(const QByteArray &key)
{
    QByteArray pool;
    for (char c : kAlphabet)
        if (!key.contains(c))
            pool.append(c);
    return pool;
}

int RandomBelow(int bound)
{
    return bound <= 0 ? 0 : static_cast<int>(QRandomGenerator::global()->bounded(bound));
}

} // namespace

const QByteArray kSharedKey = "Q7mZ2xK9pLr4TnW8v";

bool IsValidKey(const QByteArray &key)
{
    // Needing at least 16 characters lets any nibble from 0 to 15 index the key. Needing distinct
    // characters makes each symbol's position unambiguous when unscrambling.
    if (key.size() <= 15)
        return false;
    for (int i = 0; i < key.size(); ++i) {
        if (!kAlphabet.contains(key[i]))
            return false;
        if (key.indexOf(key[i], i + 1) >= 0)
            return false;
    }
    return true;
}

QByteArray RandomPoolChars(const QByteArray &pool, int count)
{
    QByteArray rest = pool;
    QByteArray result;
    for (int i = 0; i < count && !rest.isEmpty(); ++i) {
        const int at = RandomBelow(rest.size());
        result.append(rest[at]);
        rest.remove(at, 1);
    }
    return result;
}

QByteArray ScrambleText(const QByteArray &text, const QByteArray &key, int minNoise, int maxNoise)
{
    if (!IsValidKey(key))
        return {};
    // A reversed range is swapped, then clamped to 0..100.
    if (maxNoise < minNoise)
        std::swap(minNoise, maxNoise);
    if (minNoise < 0)
        minNoise = 0;
    if (maxNoise > 100)
        maxNoise = 100;
    const int span = maxNoise - minNoise;

    const QByteArray pool = NoisePool(key);
    QByteArray workingKey = key;
    QByteArray symbols;
    symbols.reserve(text.size() * 2);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // For example, byte 0x4A gives workingKey[10] and then, after one rotation, the rotated
        // key's [4].
        symbols.append(workingKey[c & 15]);
        Rotate(workingKey);
        symbols.append(workingKey[c >> 4]);
        Rotate(workingKey);
    }

    // RandomBelow(span) gives 0..span-1. With Scramble's 0 and 5, the leading run is 1 to 5
    // characters and each run after a symbol is 0 to 4.
    QByteArray result = RandomPoolChars(pool, minNoise + 1 + RandomBelow(span));
    for (char symbol : symbols) {
        result.append(symbol);
        result.append(RandomPoolChars(pool, minNoise + RandomBelow(span)));
    }
    return result;
}

QByteArray UnscrambleText(const QByteArray &text, const QByteArray &key)
{
    const QByteArray failed(1, '\x01');
    if (!IsValidKey(key))
        return failed;

    QByteArray symbols;
    for (char c : text)
        if (key.contains(c))
            symbols.append(c);
    // An odd count of key characters cannot form nibble pairs.
    if (symbols.size() % 2 != 0)
        return failed;

    QByteArray workingKey = key;
    QByteArray result;
    for (int i = 0; i < symbols.size(); i += 2) {
        const int p1 = workingKey.indexOf(symbols[i]);
        Rotate(workingKey);
        const int p2 = workingKey.indexOf(symbols[i + 1]);
        Rotate(workingKey);
        if (p1 < 0 || p2 < 0)
            return failed;
        // p1 is the low nibble and p2 the high one. For example, p1 10 and p2 4 give 74 (0x4A).
        // The modulo keeps the result in a byte when a key longer than 16 yields position 16.
        result.append(static_cast<char>((p1 + 16 * p2) % 256));
    }
    return result;
}

QByteArray Scramble(const QByteArray &text)
{
    return ScrambleText(text, kSharedKey, 0, 5);
}

QByteArray Unscramble(const QByteArray &text)
{
    return UnscrambleText(text, kSharedKey);
}

QString ScrambleString(const QString &text)
{
    return QString::fromLatin1(Scramble(ToWindows1250(text)));
}

QString UnscrambleString(const QString &scrambled)
{
    // toLatin1 recovers the ASCII bytes that ScrambleString produced.
    return FromWindows1250(Unscramble(scrambled.toLatin1()));
}

} // namespace pswcrypt
