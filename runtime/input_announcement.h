#pragma once
// Internal to the runtime: a message about what the user typed (a refused value, a text
// that is missing) reaches assistive tools as well as zone 1 of the frame's status bar. A
// screen reader reads a status bar only when asked to, and says nothing when the text of a
// label in it changes; it speaks a notification when one shows. So the frame's status bar
// holds a notification of no size that takes the message as its name and shows while the
// message stands: each new message shows it again and is spoken.

#include <QString>

class QWidget;

namespace vocalert::runtime {

// Shows `message` as the notification of the frame `frame` (its top-level widget), or hides
// the notification when `message` is empty. Does nothing for a window without a status bar.
void announceInputMessage(QWidget* frame, const QString& message);

// The frame's notification, once a message was announced there; nullptr before.
QWidget* inputAnnouncement(QWidget* frame);

} // namespace vocalert::runtime
