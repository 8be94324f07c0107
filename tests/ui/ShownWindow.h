#pragma once

#include "QtPrinters.h"
#include "qt/ZeltorWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace zeltor::test {

// A window on screen with the keyboard, as the player first sees it, and its random source
// seeded so that every run is the same.
class ShownWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    template <typename T = QWidget> T& control(const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        if (!found) throw std::runtime_error(std::string("no control ") + name);
        return *found;
    }

    QWindow* handle() { return window.windowHandle(); }

    static QString focusedName() {
        const QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QString();
    }

    ZeltorWindow window{RandomSource(20240601)};
};

} // namespace zeltor::test
