/*
 * Converts between Qt strings and Windows-1250 bytes through iconv, using UTF-8 on the Qt side and
 * writing '?' for any character the target cannot hold.
 */
#include "core/CodePage.h"

#include <iconv.h>

#include <cerrno>

namespace {

QByteArray Convert(const char *to, const char *from, const QByteArray &input, char replacement)
{
    iconv_t cd = iconv_open(to, from);
    // When iconv cannot open this pair of encodings, the result is an empty array.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray output;
    QByteArray in = input;
    char *inPtr = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    char buffer[256];
    // Output goes through a 256-byte buffer; E2BIG only means that buffer filled, so it is flushed
    // and the loop goes on.
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        output.append(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            // A character that has no place in the target: put the replacement and skip
            // one whole input character (one UTF-8 sequence, or one byte).
            output.append(replacement);
            size_t skip = 1;
            if (qstrcmp(from, "UTF-8") == 0) {
                const auto lead = static_cast<unsigned char>(*inPtr);
                // The lead byte gives the sequence length: 0xE2 is at least 0xE0, so three bytes
                // are skipped.
                skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            }
            // Never skips past the end of the input.
            skip = std::min(skip, inLeft);
            inPtr += skip;
            inLeft -= skip;
        }
    }
    iconv_close(cd);
    return output;
}

} // namespace

QByteArray ToWindows1250(const QString &text)
{
    return Convert("WINDOWS-1250", "UTF-8", text.toUtf8(), '?');
}

QString FromWindows1250(const QByteArray &bytes)
{
    return QString::fromUtf8(Convert("UTF-8", "WINDOWS-1250", bytes, '?'));
}
