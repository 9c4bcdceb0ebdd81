#include "core/platform/pswcrypt.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QList>

using namespace pswcrypt;

namespace {

const QByteArray kFailed(1, '\x01');

QByteArray KeySymbolsOnly(const QByteArray &scrambled)
{
    QByteArray symbols;
    for (char c : scrambled)
        if (kSharedKey.contains(c))
            symbols.append(c);
    return symbols;
}

} // namespace

TEST(Scrambler, RoundTripsTextsIncludingAccentedBytesAndTheEmptyText)
{
    const QList<QByteArray> texts = {
        QByteArray(), "a", "Kv38206", QByteArray("\xe1rv\xedzt\xfbr\xf5 t\xfck\xf6rf\xfar\xf3g\xe9p"),
        QByteArray("\x00\x01\x7f\x80\xff", 5),
    };
    for (const QByteArray &text : texts) {
        const QByteArray first = Scramble(text);
        const QByteArray second = Scramble(text);
        EXPECT_EQ(Unscramble(first), text);
        EXPECT_EQ(Unscramble(second), text);
        EXPECT_EQ(KeySymbolsOnly(first).size(), text.size() * 2);
    }
    // The empty text is 1 to 5 noise characters.
    const QByteArray empty = Scramble(QByteArray());
    EXPECT_GE(empty.size(), 1);
    EXPECT_LE(empty.size(), 5);
    EXPECT_TRUE(KeySymbolsOnly(empty).isEmpty());
}

// The symbols of known texts under the system's key: every symbol is taken from the working
// key rotated once more (last character to the front), low nibble first. Passwords written
// by earlier builds stay readable only while this holds.
TEST(Scrambler, KnownTextsGiveTheKeysSymbols)
{
    const struct {
        QByteArray text;
        QByteArray symbols;
    } cases[] = {
        {"A", "7Z"},   // 0x41: key[1]; then the rotated key "vQ7mZ..." at 4
        {"AB", "7ZQ7"}, // 0x42 after two rotations ("8vQ7mZ..."): at 2, then rotated again at 4
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(KeySymbolsOnly(Scramble(c.text)), c.symbols);
        EXPECT_EQ(Unscramble("-" + c.symbols.left(1) + "ab" + c.symbols.mid(1)), c.text); // with noise around
    }
}

TEST(Scrambler, SameTextScramblesDifferentlyAndNoiseDoesNotMatter)
{
    bool differed = false;
    for (int i = 0; i < 20 && !differed; ++i)
        differed = Scramble("abc") != Scramble("abc");
    EXPECT_TRUE(differed);

    const QByteArray scrambled = Scramble("abc");
    const QByteArray symbols = KeySymbolsOnly(scrambled);
    ASSERT_EQ(symbols.size(), 6);
    EXPECT_EQ(Unscramble(symbols), "abc");          // all noise removed
    QByteArray noisy;
    for (char c : symbols)
        noisy += QByteArray("--") + c + "#\xe9";   // any characters outside the key
    EXPECT_EQ(Unscramble(noisy), "abc");
}

TEST(Scrambler, NoiseGroupsFollowTheBounds)
{
    // With no span the noise is exactly one leading character and none between symbols.
    const QByteArray scrambled = ScrambleText("xy", kSharedKey, 0, 0);
    EXPECT_EQ(scrambled.size(), 1 + 4);
    // Swapped and out-of-range bounds are normalised, not refused.
    EXPECT_EQ(UnscrambleText(ScrambleText("xy", kSharedKey, 500, -3), kSharedKey), "xy");
    const QByteArray pool = "ABCDEFG";
    const QByteArray drawn = RandomPoolChars(pool, 7);
    EXPECT_EQ(drawn.size(), 7);
    for (char c : pool)
        EXPECT_EQ(drawn.count(c), 1);
}

TEST(Scrambler, InvalidKeysAndOddSymbolCounts)
{
    const struct {
        const char *name;
        QByteArray key;
    } invalidKeys[] = {
        {"15 characters", "0123456789ABCDE"},
        {"repeated character", "0123456789ABCDEFF"},
        {"outside the alphabet", "0123456789ABCDEF-"},
    };
    for (const auto &c : invalidKeys) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ScrambleText("secret", c.key, 0, 5).isEmpty());
        EXPECT_EQ(UnscrambleText("whatever", c.key), kFailed);
    }
    EXPECT_TRUE(IsValidKey("0123456789ABCDEF"));

    const QByteArray symbols = KeySymbolsOnly(Scramble("ab"));
    EXPECT_EQ(Unscramble(symbols.left(3)), kFailed);
    EXPECT_EQ(Unscramble("---"), QByteArray());
}

TEST(Scrambler, IniTextsKeepTheirCentralEuropeanLetters)
{
    const QString password = QString::fromUtf8("Őrző-Űrlap ő ű");
    const QString scrambled = ScrambleString(password);
    for (QChar c : scrambled)
        EXPECT_LT(c.unicode(), 128); // the ini file holds plain ASCII
    EXPECT_EQ(UnscrambleString(scrambled), password);
    // The bytes scrambled are Windows-1250: "ő" is 0xF5 there.
    EXPECT_EQ(Unscramble(scrambled.toLatin1()), QByteArray("\xd5rz\xf5-\xdbrlap \xf5 \xfb"));
}
