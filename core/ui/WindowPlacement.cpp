/*
 * Places a window's frame at kept, else centred over the owner but not above its title bar, else
 * centred on the available area, then pushes it inside that area and returns the area inside the
 * frame.
 */
#include "core/ui/WindowPlacement.h"

#include <algorithm>

QRect PlacedGeometry(const WindowPlacing &placing)
{
    QRect frame(QPoint(0, 0), placing.size.grownBy(placing.frame));
    if (placing.kept) {
        frame.moveTopLeft(*placing.kept);
    } else if (!placing.owner.isEmpty()) {
        frame.moveCenter(placing.owner.center());
        frame.moveTop(std::max(frame.top(), placing.owner.top() + placing.ownerTitle));
    } else if (!placing.available.isEmpty()) {
        frame.moveCenter(placing.available.center());
    }
    if (!placing.available.isEmpty()) {
        const QRect &area = placing.available;
        // Left and top are applied last, so a frame larger than the area starts at the area's
        // top-left corner.
        frame.moveRight(std::min(frame.right(), area.right()));
        frame.moveBottom(std::min(frame.bottom(), area.bottom()));
        frame.moveLeft(std::max(frame.left(), area.left()));
        frame.moveTop(std::max(frame.top(), area.top()));
    }
    return frame.marginsRemoved(placing.frame);
}
