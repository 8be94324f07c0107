#include "ShownWindow.h"

#include <QKeyEvent>
#include <QWindow>

namespace zeltor::test {
namespace {

using UiKeyPreview = ShownWindow;

// Press or release through the window's own path, with Qt's auto-repeat flag as X11 sets it.
void sendKey(QWindow* window, bool press, Qt::Key key, bool autoRepeat) {
    QTest::simulateEvent(window, press, key, Qt::NoModifier, QString(), autoRepeat);
}

// With the focus in a text box, the window still sees the keys first: S starts a game and the
// arrows steer, and the box gets the keys too (Left moves its cursor).
TEST_F(UiKeyPreview, KeysReachTheRulesWhileATextBoxHasTheFocus) {
    auto& box = control<QLineEdit>("txtScore");
    box.setFocus();
    ASSERT_EQ(focusedName(), "txtScore");
    box.end(false);
    const int cursor = box.cursorPosition();

    QTest::keyPress(handle(), Qt::Key_S);
    QTest::keyRelease(handle(), Qt::Key_S);
    ASSERT_EQ(window.form().state(), GameState::Playing);

    QTest::keyPress(handle(), Qt::Key_Left);
    EXPECT_EQ(window.form().variables().ShipDX, -200);
    EXPECT_EQ(box.cursorPosition(), cursor - 1) << "the focused box must get the key as well";

    QTest::keyRelease(handle(), Qt::Key_Left);
    EXPECT_EQ(window.form().variables().ShipDX, 0);
    EXPECT_EQ(focusedName(), "txtScore");
}

// Auto-repeat's inserted release is dropped and its press counts as a fresh key-down; the
// key-up comes at the real release.
TEST_F(UiKeyPreview, AutoRepeatGivesKeyDownsAndOneKeyUp) {
    QTest::keyClick(handle(), Qt::Key_S);
    sendKey(handle(), true, Qt::Key_Left, false);
    ASSERT_EQ(window.form().variables().ShipDX, -200);

    window.form().variables().ShipDX = 0; // so that the repeated key-down shows
    sendKey(handle(), false, Qt::Key_Left, true);
    sendKey(handle(), true, Qt::Key_Left, true);
    EXPECT_EQ(window.form().variables().ShipDX, -200);
    sendKey(handle(), false, Qt::Key_Left, true);
    EXPECT_EQ(window.form().variables().ShipDX, -200) << "a flagged release is no key-up";

    sendKey(handle(), false, Qt::Key_Left, false);
    EXPECT_EQ(window.form().variables().ShipDX, 0);
}

// When another window takes the keyboard, the keys still held get their key-ups, so the ship
// does not drift on.
TEST_F(UiKeyPreview, HeldKeysAreReleasedWhenTheWindowLosesTheKeyboard) {
    QTest::keyClick(handle(), Qt::Key_S);
    sendKey(handle(), true, Qt::Key_Left, false);
    sendKey(handle(), true, Qt::Key_Up, false);
    ASSERT_EQ(window.form().variables().ShipDX, -200);
    ASSERT_EQ(window.form().variables().ShipDY, -200);

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    EXPECT_EQ(window.form().variables().ShipDX, 0);
    EXPECT_EQ(window.form().variables().ShipDY, 0);
}

// On a Russian layout the S key's symbol is the Cyrillic Ы; the key still starts a game, by
// its place on the keyboard.
TEST_F(UiKeyPreview, SKeyStartsAGameWithACyrillicSymbol) {
    constexpr int kCyrillicYeru = 0x042B;
    constexpr quint32 kSKeyScanCode = 39;
    constexpr quint32 kYeruKeysym = 0x6d9;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, kCyrillicYeru, Qt::NoModifier, kSKeyScanCode, kYeruKeysym, 0,
                        QString::fromUtf8("ы"));
        QCoreApplication::sendEvent(handle(), &event);
    }
    EXPECT_EQ(window.form().state(), GameState::Playing);
}

// S with Shift held is still the S key, and starts a game.
TEST_F(UiKeyPreview, ShiftedSStartsAGame) {
    QTest::keyClick(handle(), Qt::Key_S, Qt::ShiftModifier);
    EXPECT_EQ(window.form().state(), GameState::Playing);
}

} // namespace
} // namespace zeltor::test
