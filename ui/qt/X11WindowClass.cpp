/*
 * Writes the X11 WM_CLASS property of a top-level widget through Qt's existing XCB connection;
 * builds without XCB only discard the arguments.
 */
#include "ui/qt/X11WindowClass.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef PIXORA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace pixora {

void X11WindowClass::Set(QWidget& window, const QString& name) {
#ifdef PIXORA_HAVE_XCB
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  // Returns quietly when Qt is not using the X11 platform or has no XCB connection.
  if (!x11 || !x11->connection()) return;
  const QByteArray latin = name.toLatin1();
  // WM_CLASS holds the instance name and the class name, each NUL-terminated.
  const QByteArray value = latin + '\0' + latin + '\0';
  // Format 8 makes the length a byte count, so value.size() covers both terminating NULs.
  xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE,
                      static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                      8, static_cast<uint32_t>(value.size()), value.constData());
  // Sends the buffered request to the server now rather than at XCB's next flush.
  xcb_flush(x11->connection());
#else
  (void)window;
  (void)name;
#endif
}

}  // namespace pixora
