#pragma once
// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus), so that a user who was away from
// the speakers can still see what was said.
//
// Showing one never waits: the call goes out from the event loop after the caller has
// gone on, and its answer is not waited for. Without a session bus, or without a
// notification service on it, nothing is shown and nothing else changes. No bus is ever
// started for a notification: one is used only when the session names it
// (DBUS_SESSION_BUS_ADDRESS) or runs it in its usual place ($XDG_RUNTIME_DIR/bus).

#include <QString>

namespace vocalert::runtime {

// Shows `summary` and `body`, both plain text: the body, which notification services may
// read as markup, goes out with its markup characters escaped, so text that comes from a
// file is shown exactly as it stands.
void showDesktopNotification(const QString& summary, const QString& body);

// The body as it goes to the service: `text` with &, <, > and quotes escaped.
QString notificationBody(const QString& text);

} // namespace vocalert::runtime
