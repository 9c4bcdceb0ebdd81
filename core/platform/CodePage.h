#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Code pages of the files the program reads and writes: the Central European code page
// (Windows-1250) of the ini files' scrambled values and of the banks' statement files,
// and whatever an XML file declares. A character the target cannot hold becomes "?".
QByteArray ToWindows1250(const QString &text);
QString FromWindows1250(const QByteArray &bytes);

// UTF-8 bytes kept to what Windows-1250 can hold: every character the code page lacks (a
// byte-order mark included) and every broken UTF-8 sequence becomes one "?".
QString FromUtf8ThroughWindows1250(const QByteArray &bytes);

// Bytes in the named code page (a name iconv knows: "WINDOWS-1250", "ISO-8859-2", "LATIN2"...)
// converted to UTF-8; nothing when the code page is unknown or the bytes hold a byte or
// sequence that is not valid in it.
std::optional<QByteArray> ToUtf8From(const QByteArray &bytes, const QByteArray &codePage);
