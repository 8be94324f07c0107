#include "ShownWindow.h"

#include <QClipboard>
#include <QGuiApplication>

#include <vector>

namespace zeltor::test {
namespace {

using UiFocus = ShownWindow;

// At first display the focus is on the play field, the first control in tab order.
TEST_F(UiFocus, FocusStartsOnThePlayField) {
    EXPECT_EQ(focusedName(), "Picture1");
}

// Tab goes round Picture1, the three boxes and the two buttons; Shift+Tab goes back.
TEST_F(UiFocus, TabAndShiftTabGoRoundTheTabOrder) {
    const std::vector<QString> order = {"txtHiscore", "txtScore", "txtShipleft",
                                        "cmdStart",   "cmdClose", "Picture1"};
    for (const QString& expected : order) {
        QTest::keyClick(handle(), Qt::Key_Tab);
        EXPECT_EQ(focusedName(), expected);
    }
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        QTest::keyClick(handle(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focusedName(), *it);
    }
}

// A mouse click on START starts the game but leaves the focus where it was, so the space bar
// then fires instead of pressing START again.
TEST_F(UiFocus, ClickOnStartLeavesTheFocusOnThePlayField) {
    QTest::mouseClick(&control("cmdStart"), Qt::LeftButton);
    EXPECT_EQ(window.form().state(), GameState::Playing);
    EXPECT_EQ(focusedName(), "Picture1");

    QTest::keyClick(handle(), Qt::Key_Space);
    EXPECT_TRUE(window.form().variables().BeemFlag);
    EXPECT_TRUE(window.form().imgBeem.Visible);
}

// Neither button is the window's default: Enter presses nothing.
TEST_F(UiFocus, EnterPressesNoButton) {
    for (const char* name : {"cmdStart", "cmdClose"}) {
        const auto& button = control<QPushButton>(name);
        EXPECT_FALSE(button.isDefault() || button.autoDefault()) << name;
    }
    QTest::keyClick(handle(), Qt::Key_Return);
    EXPECT_EQ(window.form().state(), GameState::Stopped);
    EXPECT_FALSE(window.form().unloaded());
}

// The locked boxes take the focus and let their text be selected, but typing, deleting and
// pasting leave it alone.
TEST_F(UiFocus, LockedBoxesIgnoreTypingButTakeFocusAndSelection) {
    auto& box = control<QLineEdit>("txtScore");
    QTest::mouseClick(&box, Qt::LeftButton);
    ASSERT_EQ(focusedName(), "txtScore");

    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClick(handle(), Qt::Key_1);
    QTest::keyClick(handle(), Qt::Key_Backspace);
    QTest::keyClick(handle(), Qt::Key_Home);
    QTest::keyClick(handle(), Qt::Key_Delete);
    QTest::keyClick(handle(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "0");

    QTest::keyClick(handle(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(box.selectedText(), "0");
}

} // namespace
} // namespace zeltor::test
