/*
 * Finds X11 windows by title and reads or changes their place in the window tree, over the display
 * connection Qt already holds. The public functions fetch that connection on each call and return
 * their empty value when there is none. The lookups list a window's children and compare titles,
 * each step being a request that waits for the server's answer. A window of another program may
 * vanish between two requests, so a missing reply counts as no title, no children or no parent.
 */
#include "platform/HostWindow.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QSize>
#include <cstdlib>
#include <memory>

namespace HostWindow {

namespace {

// xcb allocates replies and errors with malloc and leaves them to the caller, so they need free,
// not delete.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// The connection belongs to Qt and must not be closed here. Null without a GUI application or on a
// platform other than X11.
xcb_connection_t* connection() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The 1 asks for an existing atom only: a name nobody has registered gives XCB_ATOM_NONE and is
// not created.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(qstrlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window's title: _NET_WM_NAME (UTF-8), else WM_NAME (Latin-1); a null
// string when it has neither.
QString titleOf(xcb_connection_t* c, xcb_window_t window) {
  // Asked once per process, at the first title read; later calls save the round trip.
  static const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
  static const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
  for (const bool net : {true, false}) {
    const xcb_atom_t property = net ? netWmName : xcb_atom_t(XCB_ATOM_WM_NAME);
    const xcb_atom_t type = net ? utf8 : xcb_atom_t(XCB_ATOM_STRING);
    if (property == XCB_ATOM_NONE) continue;
    // The length counts 4-byte units, so at most 4096 bytes of a title are read.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) continue;
    const char* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int size = xcb_get_property_value_length(reply.get());
    const QString title = net ? QString::fromUtf8(data, size) : QString::fromLatin1(data, size);
    // Null means "no title" to titled(), so a title that is present but empty must come back
    // non-null.
    return title.isNull() ? QString(QLatin1String("")) : title;
  }
  return QString();
}

// The ids are copied out before the reply that holds them is freed.
QList<xcb_window_t> childrenOf(xcb_connection_t* c, xcb_window_t window) {
  Reply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
  if (!reply) return {};
  const xcb_window_t* children = xcb_query_tree_children(reply.get());
  return QList<xcb_window_t>(children, children + xcb_query_tree_children_length(reply.get()));
}

// The first screen only; XCB_WINDOW_NONE when the display lists none.
xcb_window_t rootOf(xcb_connection_t* c) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
  return screen.rem > 0 ? screen.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

bool titled(xcb_connection_t* c, xcb_window_t window, const QString& title) {
  const QString own = titleOf(c, window);
  return !own.isNull() && own == title;  // a window without a title has no empty one
}

}  // namespace

// Every top-level window is tried before any frame is opened, so a direct match wins over one
// inside a frame. Children come bottom first in stacking order, so the lowest of several equal
// titles is taken.
quint64 findTopLevel(const QString& title) {
  xcb_connection_t* c = connection();
  if (!c) return 0;
  const QList<xcb_window_t> topLevels = childrenOf(c, rootOf(c));
  for (const xcb_window_t window : topLevels)
    if (titled(c, window, title)) return window;
  // Under a window manager the client window lies inside its frame.
  for (const xcb_window_t frame : topLevels)
    for (const xcb_window_t window : childrenOf(c, frame))
      if (titled(c, window, title)) return window;
  return 0;
}

quint64 findChild(quint64 parent, const QString& title) {
  xcb_connection_t* c = connection();
  if (!c || parent == 0) return 0;
  for (const xcb_window_t window : childrenOf(c, xcb_window_t(parent)))
    if (titled(c, window, title)) return window;
  return 0;
}

// The root window has no parent and gives 0 as well.
quint64 parentOf(quint64 window) {
  xcb_connection_t* c = connection();
  if (!c) return 0;
  Reply<xcb_query_tree_reply_t> reply(
      xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(window)), nullptr));
  return reply ? reply->parent : 0;
}

quint64 desktop() {
  xcb_connection_t* c = connection();
  return c ? rootOf(c) : 0;
}

// Width and height leave out the window's border. On failure the size is a default QSize, which is
// not valid.
QSize sizeOf(quint64 window) {
  xcb_connection_t* c = connection();
  if (!c) return {};
  Reply<xcb_get_geometry_reply_t> reply(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window)), nullptr));
  return reply ? QSize(reply->width, reply->height) : QSize();
}

// The checked request waits for the server's verdict, so on return the move is done or refused. X
// error codes fit in 8 bits and cannot collide with kNoDisplay.
int reparent(quint64 window, quint64 parent, int x, int y) {
  xcb_connection_t* c = connection();
  if (!c) return kNoDisplay;
  Reply<xcb_generic_error_t> error(xcb_request_check(
      c, xcb_reparent_window_checked(c, xcb_window_t(window), xcb_window_t(parent), int16_t(x),
                                     int16_t(y))));
  return error ? error->error_code : 0;
}

}  // namespace HostWindow
