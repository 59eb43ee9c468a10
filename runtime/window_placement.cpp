#include "runtime/window_placement.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace vocalert::runtime::placement {

namespace {

// The screen the user reaches the frame on (see keepInReach), or nothing without screens.
std::optional<QRect> screenFor(const QRect& frame, const std::vector<QRect>& screens) {
    // A point on the title bar, a few pixels below the frame's top edge.
    const QPoint titleBar(frame.center().x(), frame.top() + 8);
    std::optional<QRect> chosen;
    qint64 overlap = 0;
    qint64 nearest = std::numeric_limits<qint64>::max();
    std::optional<QRect> closest;
    for (const QRect& area : screens) {
        if (area.contains(titleBar)) {
            return area;
        }
        const QRect common = area.intersected(frame);
        const qint64 size = qint64(common.width()) * common.height();
        if (!common.isEmpty() && size > overlap) {
            overlap = size;
            chosen = area;
        }
        const QPoint d = area.center() - frame.center();
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (distance < nearest) {
            nearest = distance;
            closest = area;
        }
    }
    return chosen ? chosen : closest;
}

} // namespace

QRect keepInReach(const QRect& frame, const std::vector<QRect>& screens) {
    const std::optional<QRect> area = screenFor(frame, screens);
    if (!area) {
        return frame;
    }
    QRect within(frame.topLeft(), QSize(std::min(frame.width(), area->width()),
                                        std::min(frame.height(), area->height())));
    within.moveLeft(std::clamp(within.left(), area->left(), area->right() + 1 - within.width()));
    within.moveTop(std::clamp(within.top(), area->top(), area->bottom() + 1 - within.height()));
    return within;
}

QRect centredOn(const QRect& frame, const QRect& over, const std::vector<QRect>& screens) {
    QRect centred = frame;
    centred.moveCenter(over.center());
    return keepInReach(centred, screens);
}

QRect keepInArea(const QRect& window, const QSize& area, const QSize& minimum) {
    if (area.isEmpty()) {
        return window;
    }
    QRect within = window;
    within.setSize(within.size().boundedTo(area).expandedTo(minimum));
    within.moveLeft(std::clamp(within.left(), 0, std::max(0, area.width() - within.width())));
    within.moveTop(std::clamp(within.top(), 0, std::max(0, area.height() - within.height())));
    return within;
}

QPoint cascade(const Cascade& c) {
    const auto taken = [&](const QPoint& p) {
        return std::find(c.open.begin(), c.open.end(), p) != c.open.end();
    };
    const auto fits = [&](const QPoint& p) {
        return p.x() + c.window.width() <= c.area.width() &&
               p.y() + c.window.height() <= c.area.height();
    };
    // The first free place a step at a time down and right of `origin`, while the window
    // fits the area there.
    const auto firstFree = [&](QPoint origin, int from) -> std::optional<QPoint> {
        for (int k = from; k < 100; ++k) {
            const QPoint p = origin + QPoint(k * c.step, k * c.step);
            if (!fits(p)) {
                break;
            }
            if (!taken(p)) {
                return p;
            }
        }
        return std::nullopt;
    };
    QPoint origin = c.at;
    int from = 0;
    if (!c.placed) {
        // The system's choice: cascaded from the window opened last.
        origin = c.open.empty() ? QPoint(0, 0) : c.open.back();
        from = c.open.empty() ? 0 : 1;
    }
    std::optional<QPoint> free = firstFree(origin, from);
    if (!free) {
        free = firstFree(QPoint(0, 0), 0); // the area's end: back to its top left corner
    }
    if (free) {
        return *free;
    }
    // Larger than the area, or every place taken: where the user reaches its title bar.
    return {std::clamp(origin.x(), 0, std::max(0, c.area.width() - c.window.width())),
            std::clamp(origin.y(), 0, std::max(0, c.area.height() - c.window.height()))};
}

QSize documentAreaFor(const std::vector<QRect>& documents, int steps, int step) {
    QSize needed;
    for (const QRect& d : documents) {
        const QPoint at(std::max(0, d.x()), std::max(0, d.y()));
        needed = needed.expandedTo(d.size() + QSize(at.x(), at.y()));
    }
    return needed + QSize(steps * step, steps * step);
}

QSize fitToScreen(const QSize& wanted, const QSize& room) {
    return room.isEmpty() ? wanted : wanted.boundedTo(room);
}

} // namespace vocalert::runtime::placement
