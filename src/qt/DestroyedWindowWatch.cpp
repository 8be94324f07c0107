/*
 * Listens to the application's native events while the watch lives and closes the watched widget
 * once X11 reports its window destroyed. Every event still goes on to Qt.
 */
#include "qt/DestroyedWindowWatch.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

namespace zeltor {

DestroyedWindowWatch::DestroyedWindowWatch(QWidget& window) : window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DestroyedWindowWatch::~DestroyedWindowWatch() {
    // At shutdown the application object may be gone already, and then there is nothing to
    // unregister from.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool DestroyedWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                             qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit only tells that another client sent the event.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // The attribute is tested first because winId() would create a native window for a widget
    // without one.
    if (!window_.testAttribute(Qt::WA_WState_Created) || destroyed->window != window_.winId())
        return false;
    window_.close();
    return false;
}

} // namespace zeltor
