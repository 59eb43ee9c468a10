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

#include <functional>
#include <vector>

namespace vocalert::runtime {

// Shows `summary` and `body`, both plain text: the body, which notification services may
// read as markup, goes out with its markup characters escaped, so text that comes from a
// file is shown exactly as it stands.
void showDesktopNotification(const QString& summary, const QString& body);

// A button on a notification: `key` names it to the program, `label` is what it reads.
struct NotificationAction {
    QString key;
    QString label;
};
using NotificationActionHandler = std::function<void(const QString& key)>;

// The same with buttons, where the service offers them (its capabilities name "actions",
// asked anew for each notification, since the service may change while the program runs);
// elsewhere the notification goes out as above, without them. When the user chooses one,
// the notification is closed and `onAction` is called once with the action's key, from
// the event loop. A notification that closes otherwise (it expired, the user closed it,
// the service went away) is forgotten, and `onAction` is never called for it.
void showDesktopNotification(const QString& summary, const QString& body,
                             const std::vector<NotificationAction>& actions,
                             NotificationActionHandler onAction);

// The body as it goes to the service: `text` with &, <, > and quotes escaped.
QString notificationBody(const QString& text);

} // namespace vocalert::runtime
