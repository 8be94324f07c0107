#include "qt/ZeltorWindow.h"

#include "form/WindowDesign.h"
#include "qt/DibDecoder.h"
#include "qt/TwipsToPixels.h"
#include "qt/ZeltorFonts.h"
#include "script/ScriptError.h"

#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QPalette>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace zeltor {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The icon's images decoded at once from the built-in file, with no image-format plugin.
QIcon programIcon() {
    const QString path = QStringLiteral(":/assets/zeltor.ico");
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    const QList<QImage> images = decodeIco(bytes);
    if (images.isEmpty()) return QIcon(path);
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

// Opaque, in the face colour, left-aligned at the top, wrapping at blanks like the platform's
// labels: "HIGH SCORE" is too wide for its label and breaks onto two lines.
void setUpLabel(QLabel& label, const design::Control& stored) {
    label.setText(QString::fromUtf8(stored.text));
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setWordWrap(true);
    label.setAutoFillBackground(true);
    label.setBackgroundRole(QPalette::Button);
    label.setForegroundRole(QPalette::ButtonText);
    label.setAccessibleName(label.text());
}

// Locked: the box takes the focus and its text can be selected, but only the rules write it.
void setUpBox(LockedBox& box, const design::Control& stored) {
    box.setText(QString::fromUtf8(stored.text));
    box.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Buttons take the focus from Tab only, so a click leaves it where the keys belong; neither
// answers Enter.
void setUpButton(QPushButton& button, const design::Control& stored) {
    button.setText(QString::fromUtf8(stored.text));
    button.setFocusPolicy(Qt::TabFocus);
    button.setAutoDefault(false);
    button.setDefault(false);
    button.setAccessibleName(button.text());
}

// Only when the rules have written another text since the box last showed one: most events
// write none. Setting the same text again would also drop the reader's selection.
void syncText(QLineEdit& box, const TextBox& model, std::string& shown) {
    if (model.Text == shown) return;
    shown = model.Text;
    box.setText(text(shown));
}

// Sets a single-shot alarm to ring `wait` microseconds from now, rounded up to whole
// milliseconds: an alarm that rang early would find nothing due and only ring again. A wait
// longer than a QTimer holds (24 days) rings at that longest, and finds nothing due yet.
void startAlarm(QTimer& alarm, TimerService::Micros wait) {
    constexpr TimerService::Micros kPerMs = TimerService::kMicrosPerMs;
    constexpr TimerService::Micros kLongestMs = std::numeric_limits<int>::max();
    const TimerService::Micros ms = wait > 0 ? wait / kPerMs + (wait % kPerMs != 0) : 0;
    alarm.start(static_cast<int>(std::min(ms, kLongestMs)));
}

} // namespace

ZeltorWindow::ZeltorWindow(RandomSource random, SpritePictures pictures)
    : session_(std::move(random)),
      replayKeys_([this] { return session_.replayShown(); },
                  [this](ReplayKeys::Action action) { viewReplay(action); }),
      lblHiscore_(this), lblScore_(this), lblShipleft_(this),
      picture1_(session_.form(), this, std::move(pictures)), txtHiscore_(this), txtScore_(this),
      txtShipleft_(this), cmdStart_(this), cmdClose_(this) {
    clock_.start();
    alarm_.setSingleShot(true);
    alarm_.setTimerType(Qt::PreciseTimer);
    connect(&alarm_, &QTimer::timeout, this, &ZeltorWindow::ring);
    setWindowTitle(QString::fromUtf8(design::kCaption));
    setWindowIcon(programIcon());
    // No layout: every control keeps its stored place whatever the window's size.
    resize(design::kClientWidth / kTwipsPerPixel, design::kClientHeight / kTwipsPerPixel);
    // The score column's texts laid out in its own face from the start, not first in the
    // application's; the fitting below leaves the font as it is unless a stand-in is too wide.
    setScoreColumnFont(ZeltorFonts::score());
    buildControls();
    buildTabOrder();

    connect(&cmdStart_, &QPushButton::clicked, this,
            [this] { fromPlayer(script::Click{script::Button::Start}); });
    connect(&cmdClose_, &QPushButton::clicked, this,
            [this] { fromPlayer(script::Click{script::Button::Close}); });
    connect(&preview_, &KeyPreview::keyDown, this,
            [this](std::int16_t keyCode) { fromPlayer(script::KeyDown{keyCode}); });
    connect(&preview_, &KeyPreview::keyUp, this,
            [this](std::int16_t keyCode) { fromPlayer(script::KeyUp{keyCode}); });
    connect(&pads_, &Gamepads::keyDown, this,
            [this](std::int16_t keyCode) { fromPlayer(script::KeyDown{keyCode}); });
    connect(&pads_, &Gamepads::keyUp, this,
            [this](std::int16_t keyCode) { fromPlayer(script::KeyUp{keyCode}); });

    // The game's Load has run; the view shows what it left.
    showOutcome();

    // The preview watches the top-level window itself, which sees each key once, before the
    // focused control.
    create();
    preview_.watch(windowHandle());
    // Installed last, so it sees each key first.
    replayKeys_.watch(windowHandle());
    windowHandle()->installEventFilter(this);
    fitScoreFont();
    connect(windowHandle(), &QWindow::screenChanged, this, &ZeltorWindow::fitScoreFont);
}

// Every control as the window design stores it: its place, its name (so tests and tools can find
// it), its text, and its kind's behaviour.
void ZeltorWindow::buildControls() {
    const std::array<std::pair<const design::Control*, QWidget*>, design::kWindowControls.size()>
        widgets{{
            {&design::Picture1, &picture1_},
            {&design::lblHiscore, &lblHiscore_},
            {&design::txtHiscore, &txtHiscore_},
            {&design::lblScore, &lblScore_},
            {&design::txtScore, &txtScore_},
            {&design::lblShipleft, &lblShipleft_},
            {&design::txtShipleft, &txtShipleft_},
            {&design::cmdStart, &cmdStart_},
            {&design::cmdClose, &cmdClose_},
        }};
    for (const auto& [stored, widget] : widgets) {
        widget->setGeometry(pixelRect(stored->place));
        widget->setObjectName(QString::fromUtf8(stored->name));
        switch (stored->kind) {
        case design::Kind::PictureBox:
            widget->setFocusPolicy(Qt::StrongFocus);
            widget->setAccessibleName(QStringLiteral("Play field"));
            break;
        case design::Kind::Label:
            setUpLabel(*static_cast<QLabel*>(widget), *stored);
            break;
        case design::Kind::TextBox:
            setUpBox(*static_cast<LockedBox*>(widget), *stored);
            break;
        case design::Kind::Button:
            setUpButton(*static_cast<QPushButton*>(widget), *stored);
            break;
        case design::Kind::Notice:
            break;
        }
    }
    // A label gives its caption to the text box it stands for.
    for (const auto& [stored, widget] : widgets) {
        if (!stored->buddy) continue;
        auto* label = static_cast<QLabel*>(widget);
        auto* box =
            findChild<QWidget*>(QString::fromUtf8(stored->buddy), Qt::FindDirectChildrenOnly);
        label->setBuddy(box);
        box->setAccessibleName(label->text());
    }
    shownTexts_ = {txtHiscore_.text().toStdString(), txtScore_.text().toStdString(),
                   txtShipleft_.text().toStdString()};
    // The arrow keys steer; on a button they would move the focus on.
    steeringGuard_.watch(&cmdStart_);
    steeringGuard_.watch(&cmdClose_);
}

// The focus goes round the controls that take it in the order of their stored tab indexes, and
// starts on the first of them, the play field.
void ZeltorWindow::buildTabOrder() {
    std::vector<const design::Control*> stops;
    for (const design::Control* stored : design::kWindowControls)
        if (design::takesFocus(stored->kind)) stops.push_back(stored);
    std::sort(stops.begin(), stops.end(),
              [](const auto* a, const auto* b) { return a->tabIndex < b->tabIndex; });
    const auto widget = [this](const design::Control* stored) {
        return findChild<QWidget*>(QString::fromUtf8(stored->name), Qt::FindDirectChildrenOnly);
    };
    for (std::size_t i = 1; i < stops.size(); ++i)
        setTabOrder(widget(stops[i - 1]), widget(stops[i]));
    widget(stops.front())->setFocus();
}

// Where a face other than the stored one stands in, it may be wider: the whole column takes the
// size at which every caption keeps all its letters inside its label on this screen.
QFont ZeltorWindow::scoreFont(qreal ratio) const {
    const auto caption = [](const QLabel& label) {
        const int wrap = label.wordWrap() ? Qt::TextWordWrap : 0;
        return ZeltorFonts::Caption{label.text(), label.geometry(),
                                    static_cast<int>(label.alignment()) | wrap};
    };
    return ZeltorFonts::fitted(ZeltorFonts::score(),
                               {caption(lblHiscore_), caption(lblScore_), caption(lblShipleft_)},
                               ratio);
}

void ZeltorWindow::fitScoreFont() {
    setScoreColumnFont(scoreFont(devicePixelRatioF()));
}

void ZeltorWindow::setScoreColumnFont(const QFont& font) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             &lblHiscore_, &lblScore_, &lblShipleft_, &txtHiscore_, &txtScore_, &txtShipleft_})
        control->setFont(font);
}

TimerService::Micros ZeltorWindow::clockNow() const {
    return clock_.nsecsElapsed() / 1000;
}

void ZeltorWindow::record(script::ScriptRecorder::LineSink sink) {
    session_.record(std::move(sink));
}

void ZeltorWindow::replay(std::unique_ptr<std::istream> recording, script::Session::DumpSink dump,
                          std::optional<TimerService::Micros> length) {
    // Until then the game's Load stands as it left the window: no timer is served.
    alarm_.stop();
    pendingReplay_ = PendingReplay{std::move(recording), std::move(dump), length};
}

bool ZeltorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (pendingReplay_ && event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        PendingReplay pending = std::move(*pendingReplay_);
        pendingReplay_.reset();
        session_.replay(std::move(pending.recording), std::move(pending.dump), clockNow(),
                        pending.length);
        showOutcome();
    }
    return QWidget::eventFilter(watched, event);
}

void ZeltorWindow::fromPlayer(const script::Command& command) {
    // Nothing of the player's is shown a recording yet to start (a pad may speak before the
    // window is on screen): the replay would have let none of it in but CLOSE, which needs the
    // window.
    if (pendingReplay_) return;
    session_.fromPlayer(command, clockNow());
    showOutcome();
}

void ZeltorWindow::ring() {
    if (pendingReplay_) return;
    replayStep([this] { session_.ring(clockNow()); });
}

template <typename Step> void ZeltorWindow::replayStep(Step step) {
    try {
        step();
    } catch (const script::ScriptError& error) {
        emit replayFailed(error.line(), QString::fromStdString(error.message()));
    }
    showOutcome();
}

void ZeltorWindow::viewReplay(ReplayKeys::Action action) {
    // How far Left and Right seek, on the replay's clock.
    constexpr TimerService::Micros kSeek = 5'000'000;
    replayStep([this, action] {
        const auto now = clockNow();
        using Action = ReplayKeys::Action;
        switch (action) {
        case Action::Pause:
            if (session_.replayPaused())
                session_.resumeReplay(now);
            else
                session_.pauseReplay(now);
            break;
        case Action::Back:
        case Action::On:
            session_.seekReplay(
                session_.replayReached(now) + (action == Action::On ? kSeek : -kSeek), now);
            break;
        case Action::Faster:
        case Action::Slower:
            session_.setReplaySpeed(session_.replaySpeed() + (action == Action::Faster ? 1 : -1),
                                    now);
            break;
        case Action::Step:
            session_.stepReplay(now);
            break;
        }
    });
}

// Outside a replay the title stays the caption, written once when the replay ends: reading
// the title back on every tick of a game would cost a copy of it each time.
void ZeltorWindow::showReplayTitle() {
    const bool shown = session_.replayShown();
    if (!shown && !replayTitled_) return;
    replayTitled_ = shown;
    std::string title = design::kCaption;
    if (shown)
        title += ": " + script::describeReplay(session_.replayReached(clockNow()),
                                               session_.replayLength(), session_.replaySpeed(),
                                               session_.replayPaused(), session_.replayFinished());
    const QString text = QString::fromStdString(title);
    if (windowTitle() != text) setWindowTitle(text);
}

void ZeltorWindow::syncView() {
    syncText(txtHiscore_, game_.form.txtHiscore, shownTexts_[0]);
    syncText(txtScore_, game_.form.txtScore, shownTexts_[1]);
    syncText(txtShipleft_, game_.form.txtShipleft, shownTexts_[2]);
    picture1_.sync();
}

void ZeltorWindow::showOutcome() {
    if (session_.unloaded()) {
        alarm_.stop();
        close();
        return;
    }
    syncView();
    showReplayTitle();
    const auto wake = session_.nextWake();
    if (!wake) {
        alarm_.stop();
        return;
    }
    // A key between two ticks mostly leaves the next wake where it was: the alarm set for it
    // stays, rather than being taken back from Qt and given again.
    if (alarm_.isActive() && alarmFor_ == *wake) return;
    alarmFor_ = *wake;
    startAlarm(alarm_, *wake - clockNow());
}

void ZeltorWindow::closeEvent(QCloseEvent* event) {
    // Closed from the frame (or by a signal, or by another program): the window unloads as at
    // CLOSE, and a recording says so, so that its replay ends here too.
    alarm_.stop();
    session_.close(clockNow());
    event->accept();
}

} // namespace zeltor
