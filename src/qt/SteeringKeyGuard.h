#pragma once

#include <QObject>

namespace zeltor {

// Keeps the arrow keys, the game's steering keys, from moving the focus between controls. A
// push button passes the focus to its neighbour on an arrow key, so that steering from START
// would reach CLOSE and the next space bar would end the program. The guard takes the arrow
// keys away from the controls it watches; the window's key preview has already seen them, and
// Tab, Shift+Tab and the space bar go through untouched.
class SteeringKeyGuard : public QObject {
    Q_OBJECT

public:
    explicit SteeringKeyGuard(QObject* parent = nullptr);

    void watch(QObject* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zeltor
