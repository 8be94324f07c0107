#pragma once

#include <QLineEdit>

namespace zeltor {

// A text box with `Locked` set: it takes the focus and its text can be selected and copied,
// but neither the keyboard nor an assistive technology changes it; only the rules write it.
// Screen readers see a read-only text that is not editable, with no way to edit it: Qt's own
// interface for a line edit reports both read-only and editable, and writes any text a
// reader's edit sends it.
class LockedBox : public QLineEdit {
    Q_OBJECT

public:
    explicit LockedBox(QWidget* parent);

    // Where the text cursor stands, for the accessible interface.
    QRect caretRect() const { return cursorRect(); }
};

} // namespace zeltor
