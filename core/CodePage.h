#pragma once

#include <QByteArray>
#include <QString>

// The Central European code page (Windows-1250) of the ini files' scrambled values.
// A character the code page cannot hold becomes "?".
QByteArray ToWindows1250(const QString &text);
QString FromWindows1250(const QByteArray &bytes);
