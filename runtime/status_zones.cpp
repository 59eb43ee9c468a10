#include "runtime/status_zones.h"

#include "runtime/frame_status.h"
#include "runtime/play_sign.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <functional>

namespace vocalert::runtime {

namespace {

constexpr const char* RestingStatusProperty = "vocalertRestingStatus";

// Calls back when the watched label's width changes.
class ResizeWatch : public QObject {
public:
    explicit ResizeWatch(std::function<void()> resized) : resized_(std::move(resized)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            resized_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> resized_;
};

} // namespace

StatusZones::StatusZones(std::vector<QPointer<QLabel>> zones, QString resting, QMdiArea* desktop)
    : zones_(std::move(zones)), resting_(std::move(resting)), desktop_(desktop) {
    if (!zones_.empty() && zones_.front()) {
        QLabel* zone = zones_.front();
        zone->setWordWrap(true);
        fitter_ = std::make_unique<ResizeWatch>([this] { fitZoneOne(); });
        zone->installEventFilter(fitter_.get());
    }
    showZoneOne();
}

StatusZones::~StatusZones() {
    if (!zones_.empty() && zones_.front() && fitter_) {
        zones_.front()->removeEventFilter(fitter_.get());
    }
}

void StatusZones::setText(int zone, const QString& text) {
    if (zone == 1) {
        // The sign itself goes above the message; anything else is the message.
        if (text.isEmpty() || text != playSign()) {
            message_ = text;
        }
        showZoneOne();
        return;
    }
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

void StatusZones::showZoneOne() {
    if (zones_.empty() || !zones_.front()) {
        return;
    }
    // A reminder that played stays in sight until the next minute, whatever passes over
    // zone 1 meanwhile; with nothing to say, zone 1 shows the sign alone.
    const QString sign = playSign();
    const QString message = !message_.isEmpty() ? message_
                            : sign.isEmpty()    ? frameResting()
                                                : QString();
    QString shown = sign;
    if (!message.isEmpty() && message != sign) {
        shown = sign.isEmpty() ? message : sign + QLatin1Char('\n') + message;
    }
    zones_.front()->setText(shown);
    fitZoneOne();
}

void StatusZones::fitZoneOne() {
    QLabel* zone = zones_.empty() ? nullptr : zones_.front().data();
    if (!zone || zone->width() <= 0) {
        return;
    }
    // As many lines as the text needs at the zone's present width, each whole with its
    // leading; the bar follows.
    const QRect room = zone->contentsRect();
    const int text = QFontMetrics(zone->font())
                         .boundingRect(QRect(0, 0, std::max(1, room.width()), 100000),
                                       Qt::TextWordWrap | int(zone->alignment()), zone->text())
                         .height();
    // (QLabel::heightForWidth never goes below the minimum set here, so it cannot shrink.)
    const int needed = text + zone->height() - room.height();
    if (needed > 0 && zone->minimumHeight() != needed) {
        zone->setMinimumHeight(needed);
    }
}

void StatusZones::showTip(const QString& tip) {
    const QString standing = inputMessage();
    setText(1, !standing.isEmpty() ? standing : tip);
}

void StatusZones::activeDocumentChanged() {
    if (inputMessage().isEmpty()) {
        setText(1, QString());
    }
}

// Only stores the message, as a property that goes when the document window does; zone 1 shows it
// at the next showTip() or activeDocumentChanged().
void StatusZones::restOn(QMdiSubWindow& document, const QString& message) {
    document.setProperty(RestingStatusProperty, message);
}

} // namespace vocalert::runtime
