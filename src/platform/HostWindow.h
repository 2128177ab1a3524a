#pragma once
#include <QSize>
#include <QString>
#include <QtGlobal>

// Windows of other programs on the desktop, for the remote control's
// embedding: found by their title and given a new parent. On X11 through
// xcb, over the application's own display connection; where there is none
// (Wayland, offscreen) nothing is found and nothing can be re-parented.
namespace HostWindow {

// A top-level window whose title (_NET_WM_NAME, else WM_NAME) is `title`
// (also a client window one level down, under a window manager's frame);
// 0 when there is none.
quint64 findTopLevel(const QString& title);
// A direct child of `parent` with that title; 0 when there is none.
quint64 findChild(quint64 parent, const QString& title);
// The window's parent (0 when unknown).
quint64 parentOf(quint64 window);
// The root window of the display (0 without X11).
quint64 desktop();
// The inner size of a window ({0, 0} when unknown).
QSize sizeOf(quint64 window);
// Moves `window` into `parent` at x, y; 0, or the X error code of the
// refusal (kNoDisplay without X11).
int reparent(quint64 window, quint64 parent, int x, int y);
constexpr int kNoDisplay = 65535;

}  // namespace HostWindow
