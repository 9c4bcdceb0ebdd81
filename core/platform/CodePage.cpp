#include "core/platform/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace {

// The length of the UTF-8 sequence that starts at bytes[0..left): the lead byte and the
// continuation bytes that follow it, at most as many as the lead byte announces. A byte
// that cannot start a sequence counts alone.
size_t Utf8SequenceLength(const char *bytes, size_t left)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t length = 1;
    while (length < wanted && length < left && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// Without a replacement, a character that cannot be converted makes the whole conversion fail.
std::optional<QByteArray> Convert(const char *to, const char *from, const QByteArray &input,
                                  std::optional<char> replacement)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    const bool fromUtf8 = qstricmp(from, "UTF-8") == 0;
    QByteArray output;
    QByteArray in = input;
    char *inPtr = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    char buffer[256];
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        output.append(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            if (!replacement) {
                iconv_close(cd);
                return std::nullopt;
            }
            // A character that has no place in the target, or a broken or cut sequence:
            // put the replacement and skip that one input character.
            output.append(*replacement);
            const size_t skip = fromUtf8 ? Utf8SequenceLength(inPtr, inLeft) : 1;
            inPtr += std::min(skip, inLeft);
            inLeft -= std::min(skip, inLeft);
        }
    }
    iconv_close(cd);
    return output;
}

} // namespace

QByteArray ToWindows1250(const QString &text)
{
    return Convert("WINDOWS-1250", "UTF-8", text.toUtf8(), '?').value_or(QByteArray());
}

QString FromWindows1250(const QByteArray &bytes)
{
    return QString::fromUtf8(Convert("UTF-8", "WINDOWS-1250", bytes, '?').value_or(QByteArray()));
}

QString FromUtf8ThroughWindows1250(const QByteArray &bytes)
{
    return FromWindows1250(Convert("WINDOWS-1250", "UTF-8", bytes, '?').value_or(QByteArray()));
}

std::optional<QByteArray> ToUtf8From(const QByteArray &bytes, const QByteArray &codePage)
{
    return Convert("UTF-8", codePage.constData(), bytes, std::nullopt);
}
