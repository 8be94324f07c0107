#pragma once

#include <QObject>

#include <functional>

class QWindow;

namespace zeltor {

// The keys of a replay's viewer, since the player's keys do not steer a replay: Space pauses
// and resumes, Left and Right seek five seconds back and on, + and - double and halve the
// speed, period steps one tick. It watches the top-level window after the key preview, so it
// sees each key first; while `active` says so, it takes those keys (their releases too, and
// the repeats of all but Space and period) and no control or rule sees them.
class ReplayKeys : public QObject {
    Q_OBJECT

public:
    enum class Action { Pause, Back, On, Faster, Slower, Step };
    using Active = std::function<bool()>;
    using Act = std::function<void(Action)>;

    ReplayKeys(Active active, Act act, QObject* parent = nullptr);

    void watch(QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Active active_;
    Act act_;
};

} // namespace zeltor
