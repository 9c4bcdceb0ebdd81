#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where a window stands on the screen, worked out from plain geometry (screen pixels) so that
// it does not depend on a desktop being there.
struct WindowPlacing {
    // The available area of the screen the window opens on; empty when it is not known.
    QRect available;
    // The frame of the window it opens over (its owner, else the main window); empty for none:
    // then it stands in the middle of the available area.
    QRect owner;
    // The height of the owner's title bar, which the window leaves in sight.
    int ownerTitle = 0;
    // The window's own size, without its frame.
    QSize size;
    // The frame the desktop puts around the window: its title bar and borders.
    QMargins frame;
    // The top-left corner of the window's frame where the window stays while it is shown: where
    // the user has put it, or where it came to stand when it was shown; none for a window being
    // shown (opened), which stands over its owner.
    std::optional<QPoint> kept;
};

// The geometry of the window inside its frame. A window with its place keeps the top-left
// corner of its frame; any other stands over its owner, centred on it and below the owner's
// title bar. Either way its frame is then brought inside the available area, its title bar
// first when the frame is larger than the area.
QRect PlacedGeometry(const WindowPlacing &placing);
