/*
 * Recognises a text statement's layout by offering its first lines to each layout's test in table
 * order, so the first layout that fits wins.
 */
#include "bank/TextLayoutDetect.h"

#include "bank/TextLayouts.h"

int DetectTextFormat(const StatementTextFile &file)
{
    const int n = file.count();
    if (n < 2)
        return kUnrecognisedLayout;
    const TextLayoutProbe probe{file, n, file.line(1), file.line(2), file.utf8Line(1)};
    for (const TextLayout &layout : TextLayouts()) {
        switch (layout.fits(probe)) {
        case TextLayout::Fit::Yes:
            return layout.number;
        // An Unreadable answer ends the search at once, so no later layout is tried.
        case TextLayout::Fit::Unreadable:
            return kUnrecognisedLayout;
        case TextLayout::Fit::No:
            break;
        }
    }
    return kUnrecognisedLayout;
}
