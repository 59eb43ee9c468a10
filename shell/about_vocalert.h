#pragma once
// AboutVocalert: the About window of the Help menu, called directly on the frame's thread;
// it returns when its window has closed.

#include "core/thread.h"
#include "runtime/window_description.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vocalert::shell {

// The maker's details that the About and splash windows show. The maker is this free
// software project itself: it has no office, postal address or telephone line, and these
// lines say so rather than invent any.
namespace maker {
inline const QString Name = QStringLiteral("The Vocalert developers");
inline const QString AddressLine1 = QStringLiteral("Vocalert");
inline const QString AddressLine2 = QStringLiteral("Reminders you can hear");
inline const QString Telephone = QStringLiteral("No phone support");
inline const QString VersionLine = QStringLiteral("Version 1.0  \u00a9 the Vocalert developers");
inline const QString RightsLine = QStringLiteral("Free software; see LICENSE");
// The splash window's line under its picture.
inline const QString SplashLine =
    QStringLiteral("Copyright \u00a9 the Vocalert developers. Free software.");
} // namespace maker

// Field numbers of the About window's controls.
enum class AboutVocalertField : int {
    FieldAboutDesigned = 1,
    FieldAboutBy = 2,
    FieldAboutPicture = 3,
    FieldAboutAddress1 = 4,
    FieldAboutAddress2 = 5,
    FieldAboutTelephone = 6,
    FieldAboutVersion = 7,
    FieldAboutRights = 8,
    FieldAboutClose = 9,
};
using enum AboutVocalertField;

// The description ABOUTVOCALERT$WINDOW.
runtime::WindowDescription aboutVocalertDescription();

QCoro::Task<> AboutVocalert(core::Thread& thread);

} // namespace vocalert::shell
