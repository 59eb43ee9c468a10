#pragma once
// Pictures and icons linked into the program, found by the names the descriptions use:
// "CALNDR2.ICO" and "~rcdn2.ico" (a leading "~" marks a linked image) are looked up as
// :/vocalert/icons/calndr2.svg or .png, "SPLASH.GIF" as :/vocalert/images/splash.png and so on.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace vocalert::runtime {

// The resource path for an image name, or an empty string when the program has none.
QString imagePath(const QString& name);
QIcon iconFor(const QString& name);
QPixmap pictureFor(const QString& name);

} // namespace vocalert::runtime
