#pragma once
// The program's icon in the desktop's system tray (the freedesktop StatusNotifierItem where
// the desktop has a host for it, the XEmbed tray otherwise), with its menu. What the user
// does to it comes to the frame as events, as the frame's own menu does: a chosen item as
// Accepted with the item's field, a click on the icon as Accepted with the click's field.
// A double click comes as a click and then as the double click's field.

#include "runtime/window_description.h"

#include <QIcon>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace vocalert::runtime {

class Window;

// Whether the desktop has a tray the icon can show in, asked anew on each call (a panel
// may come or go while the program runs).
bool systemTrayAvailable();

class TrayIcon {
public:
    // Shows the icon `iconName` (images.h) with the menu `items` (text, field, status
    // message; a separator where one is marked), whose choices go to `frame`.
    TrayIcon(Window& frame, const QString& iconName, const std::vector<MenuItemDescription>& items,
             FieldId clickField, FieldId doubleClickField);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    void setToolTip(const QString& text);
    QString toolTip() const;
    // A balloon from the icon, plain text.
    void showMessage(const QString& title, const QString& text);
    void setItemEnabled(FieldId field, bool enabled);
    // The mark that something happened while the frame was hidden (a reminder played): the
    // icon carries a dot until the mark is cleared or the user opens the menu.
    void setMarked(bool marked);
    bool isMarked() const { return marked_; }
    // Called just before the menu opens, to bring its items up to date.
    void setBeforeMenu(std::function<void()> beforeMenu);

private:
    friend void noteTrayPlay();
    QPointer<Window> frame_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    QIcon plain_;
    QIcon withMark_;
    std::function<void()> beforeMenu_;
    bool marked_ = false;
};

// A reminder played (runtime/play_sign.h): the tray icon, if one shows, is marked while its
// frame is hidden.
void noteTrayPlay();

} // namespace vocalert::runtime
