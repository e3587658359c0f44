#include "platform/qt/UrgencyHint.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace bh {

namespace {

constexpr uint32_t kUrgencyHint = 1u << 8;  // ICCCM 4.1.2.4
constexpr size_t kWmHintsWords = 9;

}  // namespace

void SetUrgencyHint(QWidget& window, bool urgent) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  std::array<uint32_t, kWmHintsWords> hints{};
  // The rest of the hints (input, group) are the toolkit's: read and written back.
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kWmHintsWords);
  if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
    const int length = xcb_get_property_value_length(reply);
    std::memcpy(hints.data(), xcb_get_property_value(reply),
                std::min<size_t>(static_cast<size_t>(length), sizeof hints));
    std::free(reply);
  }
  const uint32_t flags = urgent ? hints[0] | kUrgencyHint : hints[0] & ~kUrgencyHint;
  if (flags == hints[0]) return;
  hints[0] = flags;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                      32, kWmHintsWords, hints.data());
  xcb_flush(connection);
}

}  // namespace bh
