#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>

namespace zeltor {

// Notices when another program destroys a window's native window under X11 (as `xdotool
// windowclose` does), which Qt itself leaves unanswered: the widget would live on with nothing
// on screen. The watch closes the widget then, as the frame's close button would.
class DestroyedWindowWatch : public QAbstractNativeEventFilter {
public:
    // Watches `window`'s native window from the moment it exists; the watch must not outlive
    // the widget.
    explicit DestroyedWindowWatch(QWidget& window);
    ~DestroyedWindowWatch() override;

    DestroyedWindowWatch(const DestroyedWindowWatch&) = delete;
    DestroyedWindowWatch& operator=(const DestroyedWindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& window_;
};

} // namespace zeltor
