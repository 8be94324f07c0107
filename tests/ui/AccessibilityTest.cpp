#include "ShownWindow.h"

#include <QAccessible>
#include <QAccessibleInterface>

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

} // namespace
} // namespace zeltor::test
