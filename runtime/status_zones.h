#pragma once
// Internal to the runtime: what a window's status bar shows. Only the frame has one; zone 1
// tells what the control or menu item under the mouse is for, or a message about what the
// user typed, and otherwise rests on a message of its own: the active document window's
// (a document window has no status bar, so it rests its message on the frame's), else the
// frame's.
//
// The sign of a reminder that played (runtime/play_sign.h) stands above all of that until
// its minute ends: whatever zone 1 has to say meanwhile shows on a line below it. Zone 1 is
// as tall as its text needs: a message longer than the zone is wide wraps onto more lines,
// and the bar grows with it, so every message is readable whole.

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QObject;

namespace vocalert::runtime {

class StatusZones {
public:
    // `zones` from 1 (none in a window without a status bar); `resting` is the window's
    // own message; `desktop` the frame's document windows, when it has them.
    StatusZones(std::vector<QPointer<QLabel>> zones, QString resting, QMdiArea* desktop);
    ~StatusZones();
    StatusZones(const StatusZones&) = delete;
    StatusZones& operator=(const StatusZones&) = delete;

    // Zone 1's text: a message (empty: what zone 1 rests on), shown below the sign of a
    // reminder that played while one stands. Setting the sign's own text shows the sign
    // above the message zone 1 has now.
    void setText(int zone, const QString& text);
    // What the zone shows, as the user reads it (the sign and the message on two lines).
    QString text(int zone) const;

    // The window's own resting message.
    const QString& resting() const { return resting_; }
    // What zone 1 of the frame rests on now, the sign aside (see above).
    QString frameResting() const;
    // Zone 1 of the frame for a status tip: a standing message about what was typed stays
    // until its control takes it back; an empty tip brings back what zone 1 rests on.
    void showTip(const QString& tip);
    // The active document window changed: zone 1 rests on its message, unless a message
    // about what was typed stands.
    void activeDocumentChanged();

    // Gives a document window the message the frame's zone 1 rests on while it is active.
    static void restOn(QMdiSubWindow& document, const QString& message);

private:
    void showZoneOne();
    void fitZoneOne();

    std::vector<QPointer<QLabel>> zones_;
    QString resting_;
    QPointer<QMdiArea> desktop_;
    QString message_;                 // zone 1's message; empty: the resting one
    std::unique_ptr<QObject> fitter_; // fits zone 1's height to its width as that changes
};

} // namespace vocalert::runtime
