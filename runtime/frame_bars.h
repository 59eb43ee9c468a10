#pragma once
// Internal to the runtime: what the application frame carries around its desktop, built
// from its description: the menu bar, the toolbar and the status bar's zones.

#include "runtime/window_description.h"

#include <QPointer>

#include <functional>
#include <vector>

class QLabel;
class QMainWindow;
class QObject;

namespace vocalert::runtime {

class FrameActions;

// Called with the field of the menu item or toolbar button the user chose.
using FieldChosen = std::function<void(FieldId field)>;

// The frame's menu bar: an item that names a standard action runs it through `actions`,
// any other one reports its field; a menu marked as the window list lists the open
// document windows each time it opens.
void buildMenuBar(QMainWindow& frame, const std::vector<MenuItemDescription>& menus,
                  FrameActions& actions, const FieldChosen& chosen);

// The frame's toolbar of icon buttons, sized in dialogue units of the frame's font as it
// is at this point; a button reports its field through `chosen` (connections live as long
// as `context`).
void buildToolbar(QMainWindow& frame, const ToolbarDescription& toolbar, QObject* context,
                  const FieldChosen& chosen);

// The zones of the frame's status bar, from 1: `widths` in dialogue units of the frame's
// font, -1 for the zone that takes the rest. No zones, no status bar.
std::vector<QPointer<QLabel>> buildStatusZones(QMainWindow& frame, const std::vector<int>& widths);

} // namespace vocalert::runtime
