#pragma once

#include <QFontMetrics>

// The program's window style: the desktop's own style, with text lines tall enough for
// accented capitals. Many fonts draw the accents of Ö, Ü, É and Ő above the ascent they
// declare, so a label or a list row exactly one line tall cuts the accents off ("Osszes").

// The pixels by which the font's accented capitals rise above its ascent (0 when they fit).
int AccentRoom(const QFontMetrics &metrics);

// Installs the window style for the whole application, over the style it has now: labels
// get that room above and below their text, and rows of lists, tables and trees grow by it.
void InstallWindowStyle();
