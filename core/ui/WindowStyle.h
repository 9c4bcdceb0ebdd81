#pragma once

#include <QFontMetrics>

// The program's window style: the desktop's own style, with text lines tall enough for
// accented capitals. Many fonts draw the accents of Ö, Ü, É and Ő above the ascent they
// declare, so a label or a list row exactly one line tall cuts the accents off ("Osszes").

// The pixels by which the font's accented capitals rise above its ascent (0 when they fit).
int AccentRoom(const QFontMetrics &metrics);

// The text a grid cell `height` pixels tall and `width` wide shows of a text that wraps: the
// lines that fit with the accent room above and below them (the room a one-line cell gives),
// joined by line breaks, the last one shown ending in "…" when lines are left out; at least
// one line. A text that fits is returned as it is.
QString FittedCellText(const QString &text, const QFont &font, int width, int height);

// Installs the window style for the whole application, over the style it has now: labels
// get that room above and below their text, rows of lists, tables and trees grow by it, and
// a wrapped cell shows the lines that fit its row with the same room.
void InstallWindowStyle();
