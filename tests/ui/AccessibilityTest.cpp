#include "ShownWindow.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <string>

namespace zeltor::test {
namespace {

using UiAccessibility = ShownWindow;

QString accessibleText(QWidget& widget, QAccessible::Text which) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
    return accessible ? accessible->text(which) : QStringLiteral("<no interface>");
}

// A screen reader names every control and reads each box's text as its value: "SCORE 600".
TEST_F(UiAccessibility, ControlsHaveNamesAndBoxesTheirTextsAsValues) {
    window.form().txtScore.Text = "600";
    window.syncView();
    const struct {
        const char* control;
        const char* name;
        const char* value;
    } cases[] = {
        {"Picture1", "Play field", nullptr}, {"lblHiscore", "HIGH SCORE", nullptr},
        {"txtHiscore", "HIGH SCORE", "0"},   {"lblScore", "SCORE", nullptr},
        {"txtScore", "SCORE", "600"},        {"lblShipleft", "LEFT", nullptr},
        {"txtShipleft", "LEFT", "3"},        {"cmdStart", "START", nullptr},
        {"cmdClose", "CLOSE", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(accessibleText(control(c.control), QAccessible::Name), c.name);
        if (c.value) {
            EXPECT_EQ(accessibleText(control(c.control), QAccessible::Value), c.value);
        }
    }
}

// Each box is labelled by the label above it.
TEST_F(UiAccessibility, BoxesAreLabelledByTheirLabels) {
    const struct {
        const char* box;
        const char* label;
    } cases[] = {
        {"txtHiscore", "lblHiscore"}, {"txtScore", "lblScore"}, {"txtShipleft", "lblShipleft"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&control(c.box));
        ASSERT_NE(box, nullptr);
        const auto labels = box->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front().first->object(), &control(c.label));
    }
}

// Screen readers read the locked boxes but cannot rewrite them, as the keyboard cannot: each
// box reports read-only and not editable, offers no editing, and a new value (what AT-SPI's
// SetTextContents and InsertText become) leaves the box and the rules' text as they were. Once
// the high-score box showed "zzabc" while the rules still had "0". Reading the text and
// selecting it still work.
TEST_F(UiAccessibility, LockedBoxesRefuseEditsFromScreenReaders) {
    window.form().txtScore.Text = "600";
    window.syncView();
    const struct {
        const char* box;
        const TextBox& model;
    } boxes[] = {{"txtHiscore", window.form().txtHiscore},
                 {"txtScore", window.form().txtScore},
                 {"txtShipleft", window.form().txtShipleft}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        auto& box = control<QLineEdit>(b.box);
        const QString shown = box.text();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
        ASSERT_NE(accessible, nullptr);
        EXPECT_TRUE(accessible->state().readOnly);
        EXPECT_FALSE(accessible->state().editable);
        EXPECT_TRUE(accessible->state().focusable);
        EXPECT_EQ(accessible->editableTextInterface(), nullptr);

        accessible->setText(QAccessible::Value, QStringLiteral("zzabc"));
        if (QAccessibleEditableTextInterface* editable = accessible->editableTextInterface()) {
            editable->insertText(0, QStringLiteral("zz"));
            editable->replaceText(0, 1, QStringLiteral("abc"));
            editable->deleteText(0, 1);
        }
        window.syncView();
        EXPECT_EQ(box.text(), shown);
        EXPECT_EQ(accessible->text(QAccessible::Value), shown);
        EXPECT_EQ(QString::fromStdString(b.model.Text), shown);

        QAccessibleTextInterface* text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), shown);
        text->setSelection(0, 0, 1);
        EXPECT_EQ(box.selectedText(), shown.left(1));
        EXPECT_EQ(text->selectionCount(), 1);
    }
}

} // namespace
} // namespace zeltor::test
