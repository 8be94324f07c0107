#include "ShownWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPaintEvent>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zeltor::test {
namespace {

using UiFocus = ShownWindow;

// Counts the device-independent pixels a widget is asked to paint.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget& widget) { widget.installEventFilter(this); }
    int pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                pixels += rect.width() * rect.height();
        return false;
    }
};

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

// The arrow keys steer the ship and never move the focus, whichever control has it: a push
// button would otherwise pass the focus to its neighbour, and START to CLOSE.
TEST_F(UiFocus, ArrowKeysSteerAndLeaveTheFocusWhereItWas) {
    QTest::keyClick(handle(), Qt::Key_S);
    ASSERT_EQ(window.form().state(), GameState::Playing);
    const struct {
        Qt::Key key;
        std::int16_t FormVariables::*step;
        std::int16_t value;
    } arrows[] = {
        {Qt::Key_Left, &FormVariables::ShipDX, -200},
        {Qt::Key_Right, &FormVariables::ShipDX, 200},
        {Qt::Key_Up, &FormVariables::ShipDY, -200},
        {Qt::Key_Down, &FormVariables::ShipDY, 200},
    };
    for (const char* name :
         {"Picture1", "txtHiscore", "txtScore", "txtShipleft", "cmdStart", "cmdClose"}) {
        control(name).setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focusedName(), name);
        for (const auto& arrow : arrows) {
            SCOPED_TRACE(std::string(name) + ", key " + std::to_string(arrow.key));
            QTest::keyPress(handle(), arrow.key);
            EXPECT_EQ(window.form().variables().*arrow.step, arrow.value);
            EXPECT_EQ(focusedName(), name);
            QTest::keyRelease(handle(), arrow.key);
            EXPECT_EQ(window.form().variables().*arrow.step, 0);
            EXPECT_EQ(focusedName(), name);
        }
    }
    EXPECT_FALSE(window.form().unloaded());
}

// The play field shows no sign of the focus, so the focus coming and going repaints none of
// it: once each change repainted the whole 409 x 409 field.
TEST_F(UiFocus, FocusChangesRepaintNothingOfThePlayField) {
    QWidget& field = control("Picture1");
    ASSERT_EQ(focusedName(), "Picture1");
    QApplication::processEvents();
    PaintedArea painted(field);
    QTest::keyClick(handle(), Qt::Key_Tab);
    ASSERT_EQ(focusedName(), "txtHiscore");
    QApplication::processEvents();
    QTest::keyClick(handle(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusedName(), "Picture1");
    field.clearFocus();
    field.setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(painted.pixels, 0);

    // What does change still shows: a sprite that moves.
    window.form().imgEnemy(0).Visible = true;
    window.syncView();
    QApplication::processEvents();
    EXPECT_GE(painted.pixels, 41 * 51);
}

// A keyboard player tabs to START and presses it with the space bar, steers, fires: the game
// runs on, with the focus still on START, which the space bar presses again to no effect.
TEST_F(UiFocus, SteeringFromStartNeverReachesClose) {
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(handle(), Qt::Key_Tab);
    ASSERT_EQ(focusedName(), "cmdStart");
    QTest::keyClick(handle(), Qt::Key_Space);
    ASSERT_EQ(window.form().state(), GameState::Playing);

    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Left, Qt::Key_Up}) {
        QTest::keyClick(handle(), key);
        QTest::keyClick(handle(), Qt::Key_Space);
    }
    EXPECT_FALSE(window.form().unloaded());
    EXPECT_EQ(window.form().state(), GameState::Playing);
    EXPECT_TRUE(window.form().variables().BeemFlag);
    EXPECT_EQ(focusedName(), "cmdStart");

    // Tab still moves on, and the space bar presses the button it lands on.
    QTest::keyClick(handle(), Qt::Key_Tab);
    ASSERT_EQ(focusedName(), "cmdClose");
    QTest::keyClick(handle(), Qt::Key_Space);
    EXPECT_TRUE(window.form().unloaded());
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

// Neither button is the window's default or cancel button, nor pressed by Enter when it has the
// focus: Enter, the keypad's Enter and Escape press nothing, wherever the focus is.
TEST_F(UiFocus, EnterPressesNoButton) {
    for (const char* name :
         {"Picture1", "txtHiscore", "txtScore", "txtShipleft", "cmdStart", "cmdClose"}) {
        control(name).setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focusedName(), name);
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier},
                                             std::pair{Qt::Key_Enter, Qt::KeypadModifier},
                                             std::pair{Qt::Key_Escape, Qt::NoModifier}}) {
            SCOPED_TRACE(std::string(name) + ", key " + std::to_string(key));
            QTest::keyClick(handle(), key, modifiers);
            EXPECT_EQ(window.form().state(), GameState::Stopped);
            EXPECT_FALSE(window.form().unloaded());
            EXPECT_TRUE(window.isVisible());
        }
    }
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

// The window shows the rules' texts after every event, but a box whose text the event left
// alone is not written again: the reader's selection survives the ticks, and a new score
// replaces the text.
TEST_F(UiFocus, BoxesAreRewrittenOnlyWhenTheirTextChanges) {
    auto& box = control<QLineEdit>("txtScore");
    box.selectAll();
    window.syncView();
    window.syncView();
    EXPECT_EQ(box.selectedText(), "0");
    for (const QString& score : {QStringLiteral("100"), QStringLiteral("0")}) {
        window.form().txtScore.Text = score.toStdString();
        window.syncView();
        EXPECT_EQ(box.text(), score);
        EXPECT_FALSE(box.hasSelectedText());
    }
}

} // namespace
} // namespace zeltor::test
