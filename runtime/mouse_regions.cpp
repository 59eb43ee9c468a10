/*
 * Turns mouse events of a window's content and controls into MouseIn and MouseOut events for its
 * regions. look() works out the mouse position in content coordinates, tests it against each
 * region's rectangle and reports only differences from the flags remembered from the last look.
 */
#include "runtime/mouse_regions.h"

#include "runtime/window.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

#include <optional>

namespace vocalert::runtime {

MouseRegions::MouseRegions(Window& window, QWidget* content) : window_(window), content_(content) {}

void MouseRegions::controlAdded() {
    inside_.resize(window_.controls().size() + 1, false);
}

void MouseRegions::look(const QObject* watched, const QEvent* event) {
    if (!content_) {
        return;
    }
    std::optional<QPoint> at;
    switch (event->type()) {
    case QEvent::MouseMove:
        // Goes through global coordinates because the event's own position is relative to
        // whichever widget got it.
        at = content_->mapFromGlobal(
            static_cast<const QMouseEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::Enter:
        at = content_->mapFromGlobal(
            static_cast<const QEnterEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::Leave:
        if (watched != content_) {
            return; // moving between controls; the next move or enter tells where it went
        }
        break; // left the window: outside every region
    default:
        return;
    }
    const auto& controls = window_.controls();
    inside_.resize(controls.size(), false);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& c = *controls[i];
        if (c.kind() != ControlKind::Region || !c.widget()) {
            continue;
        }
        // Without a position, after leaving the content, this is false for every region, so those
        // still entered get MouseOut.
        const bool inside = at && c.widget()->geometry().contains(*at);
        if (inside != inside_[i]) {
            // Recorded before the event is raised, so a look made while it is handled does not
            // report the same crossing again.
            inside_[i] = inside;
            window_.userEvent({inside ? EventKind::MouseIn : EventKind::MouseOut, c.field()});
        }
    }
}

} // namespace vocalert::runtime
