/*
 * Makes a read-only line edit and gives assistive technology an interface of its own for it. The
 * first box built installs a factory, which Qt asks when it needs an accessible object for a
 * widget. The object keeps no copy of the text, caret or selection: it asks the box on each call,
 * and passes on only caret and selection changes.
 */
#include "qt/LockedBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>

#include <algorithm>

namespace zeltor {

namespace {

// What a screen reader sees of a locked box: its text, its caret and its selection, all of
// which it may read and the last two of which it may move, and no edit at all.
class LockedBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LockedBoxAccessible(LockedBox* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast comes before the pointer turns into void*: the text interface is the second
        // base class and lies at another address than the object's start.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value) return box()->text();
        return QAccessibleWidget::text(which);
    }

    // The bridge to AT-SPI turns SetTextContents and InsertText into a new value: refused.
    void setText(QAccessible::Text which, const QString& text) override {
        // Only the value is refused; other texts, such as the name or description, go on to the
        // base class.
        if (which != QAccessible::Value) QAccessibleWidget::setText(which, text);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !box()->hasSelectedText()) return;
        *startOffset = box()->selectionStart();
        *endOffset = *startOffset + box()->selectionLength();
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) box()->deselect();
    }
    // Both offsets are clamped to the text, so 2 to 9 in a text of four characters selects from 2
    // with length 2. An end before the start gives a negative length, which QLineEdit takes as a
    // selection leftwards: 5 to 2 becomes start 5, length -3.
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0) return;
        const int start = std::clamp(startOffset, 0, characterCount());
        const int end = std::clamp(endOffset, 0, characterCount());
        box()->setSelection(start, end - start);
    }

    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override {
        if (startOffset < 0 || endOffset < startOffset) return {};
        return box()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }

    // In screen coordinates, measured from the caret, where the box has laid its text out.
    QRect characterRect(int offset) const override {
        const QString shown = box()->text();
        if (offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics metrics(box()->font());
        const QRect caret = box()->caretRect();
        const int caretAt = box()->cursorPosition();
        // The characters between the caret and the offset are measured, then added or subtracted
        // by side. With the caret at 5 and offset 2, the width of characters 2 to 4 is taken off
        // the caret's x. Starting from the caret takes in any sideways scrolling of a long text.
        const int from = std::min(offset, caretAt);
        const int span = metrics.horizontalAdvance(shown.mid(from, std::abs(offset - caretAt)));
        const int left = caret.center().x() + (offset < caretAt ? -span : span);
        const QRect local(left, caret.top(), metrics.horizontalAdvance(shown.at(offset)),
                          caret.height());
        return local.translated(box()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = box()->mapFromGlobal(point);
        // A point outside the box has no character, while cursorPositionAt would still give the
        // nearest position.
        if (!box()->rect().contains(local)) return -1;
        return box()->cursorPositionAt(local);
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    LockedBox* box() const { return static_cast<LockedBox*>(widget()); }
};

QAccessibleInterface* lockedBoxInterface(const QString& className, QObject* object) {
    // Qt also tries the names of an object's base classes, so a class derived from LockedBox is
    // served here too. Null leaves the object to other factories.
    if (className == QLatin1String(LockedBox::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new LockedBoxAccessible(static_cast<LockedBox*>(object));
    return nullptr;
}

} // namespace

LockedBox::LockedBox(QWidget* parent) : QLineEdit(parent) {
    // The factory serves the whole application, so a static initialiser installs it once, however
    // many boxes are built.
    static const bool installed = [] {
        QAccessible::installFactory(lockedBoxInterface);
        return true;
    }();
    (void)installed;
    setReadOnly(true);
}

} // namespace zeltor
