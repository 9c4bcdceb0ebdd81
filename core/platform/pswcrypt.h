#pragma once

#include <QByteArray>
#include <QString>

// Obfuscation of the passwords and user names kept in the ini files. Not a cipher:
// anybody holding the key reverses it. Texts are 8-bit (Windows-1250) bytes.
namespace pswcrypt {

// The one key shared by Omnar, Omnar_start and zirozaz: 17 distinct alphabet characters.
extern const QByteArray kSharedKey;

QByteArray ScrambleText(const QByteArray &text, const QByteArray &key, int minNoise, int maxNoise);

// Returns "\x01" for an invalid key or an undecodable input, "" for an input
// that holds no key character.
QByteArray UnscrambleText(const QByteArray &text, const QByteArray &key);

// Count characters drawn from pool at random without repetition.
QByteArray RandomPoolChars(const QByteArray &pool, int count);

bool IsValidKey(const QByteArray &key);

// The callers' form: the shared key with 0 to 5 noise characters.
QByteArray Scramble(const QByteArray &text);
QByteArray Unscramble(const QByteArray &text);

// The same for texts of the ini files: the text is scrambled as Windows-1250 bytes, so
// accented letters survive; the scrambled form is plain ASCII.
QString ScrambleString(const QString &text);
QString UnscrambleString(const QString &scrambled);

} // namespace pswcrypt
