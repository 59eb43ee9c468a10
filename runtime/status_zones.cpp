/*
 * Picks and writes the texts of a window's status bar labels. Zone 1 follows a fixed order: a
 * standing input message, a tip, the play sign, the active document window's message, then the
 * window's own. The choice is not stored: showTip() and activeDocumentChanged() work it out anew.
 */
#include "runtime/status_zones.h"

#include "runtime/frame_status.h"
#include "runtime/play_sign.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace vocalert::runtime {

namespace {
constexpr const char* RestingStatusProperty = "vocalertRestingStatus";
} // namespace

StatusZones::StatusZones(std::vector<QPointer<QLabel>> zones, QString resting, QMdiArea* desktop)
    : zones_(std::move(zones)), resting_(std::move(resting)), desktop_(desktop) {
    setText(1, resting_);
}

void StatusZones::setText(int zone, const QString& text) {
    // Zones count from 1, so zone 1 is zones_[0]; a number out of range or a label already deleted
    // is passed over.
    if (zone >= 1 && zone <= static_cast<int>(zones_.size()) && zones_[zone - 1]) {
        zones_[zone - 1]->setText(text);
    }
}

QString StatusZones::text(int zone) const {
    if (zone >= 1 && zone <= static_cast<int>(zones_.size()) && zones_[zone - 1]) {
        return zones_[zone - 1]->text();
    }
    return {};
}

QString StatusZones::frameResting() const {
    // A reminder that played stays in sight until the next minute, whatever the mouse
    // passed over meanwhile.
    if (QString sign = playSign(); !sign.isEmpty()) {
        return sign;
    }
    if (desktop_) {
        if (QMdiSubWindow* active = desktop_->activeSubWindow()) {
            const QString message = active->property(RestingStatusProperty).toString();
            if (!message.isEmpty()) {
                return message;
            }
        }
    }
    return resting_;
}

void StatusZones::showTip(const QString& tip) {
    const QString standing = inputMessage();
    setText(1, !standing.isEmpty() ? standing : tip.isEmpty() ? frameResting() : tip);
}

void StatusZones::activeDocumentChanged() {
    if (inputMessage().isEmpty()) {
        setText(1, frameResting());
    }
}

// Only stores the message, as a property that goes when the document window does; zone 1 shows it
// at the next showTip() or activeDocumentChanged().
void StatusZones::restOn(QMdiSubWindow& document, const QString& message) {
    document.setProperty(RestingStatusProperty, message);
}

} // namespace vocalert::runtime
