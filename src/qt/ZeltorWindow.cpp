#include "qt/ZeltorWindow.h"

#include "form/WindowDesign.h"
#include "qt/DibDecoder.h"
#include "qt/TwipsToPixels.h"
#include "qt/ZeltorFonts.h"
#include "script/StateDump.h"

#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QPalette>
#include <QTimer>

#include <algorithm>
#include <array>
#include <utility>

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

void place(QWidget& widget, const design::Control& stored) {
    widget.setGeometry(pixelRect(stored.place));
}

// Opaque, in the face colour, left-aligned at the top, wrapping at blanks like the platform's
// labels: "HIGH SCORE" is too wide for its label and breaks onto two lines.
void setUpLabel(QLabel& label, const Label& model, const design::Control& stored, QLineEdit& box) {
    place(label, stored);
    label.setText(text(model.Caption));
    label.setFont(ZeltorFonts::score());
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setWordWrap(true);
    label.setAutoFillBackground(true);
    label.setBackgroundRole(QPalette::Button);
    label.setForegroundRole(QPalette::ButtonText);
    label.setBuddy(&box);
    label.setAccessibleName(text(model.Caption));
}

// Locked: the box takes the focus and its text can be selected, but only the rules write it.
void setUpBox(QLineEdit& box, const TextBox& model, const design::Control& stored,
              const Label& caption) {
    place(box, stored);
    box.setText(text(model.Text));
    box.setFont(ZeltorFonts::score());
    box.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box.setReadOnly(true);
    box.setAccessibleName(text(caption.Caption));
}

// Buttons take the focus from Tab only, so a click leaves it where the keys belong; neither
// answers Enter.
void setUpButton(QPushButton& button, const CommandButton& model, const design::Control& stored) {
    place(button, stored);
    button.setText(text(model.Caption));
    button.setFocusPolicy(Qt::TabFocus);
    button.setAutoDefault(false);
    button.setDefault(false);
    button.setAccessibleName(text(model.Caption));
}

// Only when the rules have written another text since the box last showed one: most events
// write none. Setting the same text again would also drop the reader's selection.
void syncText(QLineEdit& box, const TextBox& model, std::string& shown) {
    if (model.Text == shown) return;
    shown = model.Text;
    box.setText(text(shown));
}

} // namespace

ZeltorWindow::ZeltorWindow(RandomSource random, SpritePictures pictures)
    : game_(std::move(random)), drive_(game_.timers), lblHiscore_(this), lblScore_(this),
      lblShipleft_(this), picture1_(game_.form, this, std::move(pictures)), txtHiscore_(this),
      txtScore_(this), txtShipleft_(this), cmdStart_(this), cmdClose_(this) {
    setWindowTitle(QString::fromUtf8(design::kCaption));
    setWindowIcon(programIcon());
    // No layout: every control keeps its stored place whatever the window's size.
    resize(design::kClientWidth / kTwipsPerPixel, design::kClientHeight / kTwipsPerPixel);
    buildControls();
    buildTabOrder();

    connect(&cmdStart_, &QPushButton::clicked, this, [this] {
        if (playerSteers()) raise(&frmZeltor::cmdStart_Click);
    });
    connect(&cmdClose_, &QPushButton::clicked, this, [this] { raise(&frmZeltor::cmdClose_Click); });
    connect(&preview_, &KeyPreview::keyDown, this,
            [this](std::int16_t keyCode, std::int16_t shift) {
                if (playerSteers()) raise(&frmZeltor::Form_KeyDown, keyCode, shift);
            });
    connect(&preview_, &KeyPreview::keyUp, this, [this](std::int16_t keyCode, std::int16_t shift) {
        if (playerSteers()) raise(&frmZeltor::Form_KeyUp, keyCode, shift);
    });
    // A recording takes each serve of the timers: on time, the clock's new reading; late, a
    // stall from the reading before.
    connect(&drive_, &TimerDrive::servedLate, this,
            [this](TimerService::Micros from, TimerService::Micros to) {
                if (recorder_) recorder_->stalled(from, to);
            });
    connect(&drive_, &TimerDrive::served, this, [this] {
        if (recorder_) recorder_->clockReached(game_.timers.now());
    });
    // The drive sets its own alarm again after the timers' events.
    connect(&drive_, &TimerDrive::served, this, &ZeltorWindow::showOutcome);

    // The game's Load has run; the view shows what it left.
    syncView();
    drive_.rearm();

    // The preview watches the top-level window itself, which sees each key once, before the
    // focused control.
    create();
    preview_.watch(windowHandle());
}

void ZeltorWindow::buildControls() {
    place(picture1_, design::Picture1);
    picture1_.setFocusPolicy(Qt::StrongFocus);
    picture1_.setAccessibleName(QStringLiteral("Play field"));

    setUpLabel(lblHiscore_, game_.form.lblHiscore, design::lblHiscore, txtHiscore_);
    setUpLabel(lblScore_, game_.form.lblScore, design::lblScore, txtScore_);
    setUpLabel(lblShipleft_, game_.form.lblShipleft, design::lblShipleft, txtShipleft_);
    setUpBox(txtHiscore_, game_.form.txtHiscore, design::txtHiscore, game_.form.lblHiscore);
    setUpBox(txtScore_, game_.form.txtScore, design::txtScore, game_.form.lblScore);
    setUpBox(txtShipleft_, game_.form.txtShipleft, design::txtShipleft, game_.form.lblShipleft);
    shownTexts_ = {game_.form.txtHiscore.Text, game_.form.txtScore.Text,
                   game_.form.txtShipleft.Text};
    setUpButton(cmdStart_, game_.form.cmdStart, design::cmdStart);
    setUpButton(cmdClose_, game_.form.cmdClose, design::cmdClose);
    // The arrow keys steer; on a button they would move the focus on.
    steeringGuard_.watch(&cmdStart_);
    steeringGuard_.watch(&cmdClose_);

    // Named after the controls, so tests and tools can find them.
    picture1_.setObjectName(QStringLiteral("Picture1"));
    lblHiscore_.setObjectName(QStringLiteral("lblHiscore"));
    lblScore_.setObjectName(QStringLiteral("lblScore"));
    lblShipleft_.setObjectName(QStringLiteral("lblShipleft"));
    txtHiscore_.setObjectName(QStringLiteral("txtHiscore"));
    txtScore_.setObjectName(QStringLiteral("txtScore"));
    txtShipleft_.setObjectName(QStringLiteral("txtShipleft"));
    cmdStart_.setObjectName(QStringLiteral("cmdStart"));
    cmdClose_.setObjectName(QStringLiteral("cmdClose"));
}

// The focus goes round the controls that take it in the order of their stored tab indexes, and
// starts on the first of them, the play field.
void ZeltorWindow::buildTabOrder() {
    std::array<std::pair<int, QWidget*>, 6> stops{{
        {design::Picture1.tabIndex, &picture1_},
        {design::txtHiscore.tabIndex, &txtHiscore_},
        {design::txtScore.tabIndex, &txtScore_},
        {design::txtShipleft.tabIndex, &txtShipleft_},
        {design::cmdStart.tabIndex, &cmdStart_},
        {design::cmdClose.tabIndex, &cmdClose_},
    }};
    std::sort(stops.begin(), stops.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < stops.size(); ++i)
        setTabOrder(stops[i - 1].second, stops[i].second);
    stops.front().second->setFocus();
}

void ZeltorWindow::record(script::ScriptRecorder::LineSink sink) {
    recorder_.emplace(game_.random.seedValue(), std::move(sink));
}

void ZeltorWindow::replay(script::Recording recording,
                          std::function<void(const std::string&)> dump) {
    drive_.stop();
    replay_ = std::make_unique<ReplayDrive>(game_, std::move(recording),
                                            [this, dump = std::move(dump)] { dump(stateJson()); });
    connect(replay_.get(), &ReplayDrive::played, this, &ZeltorWindow::showOutcome);
    QTimer::singleShot(0, replay_.get(), &ReplayDrive::start);
}

std::string ZeltorWindow::stateJson() const {
    return script::dumpState(game_.form, game_.timers, game_.random);
}

void ZeltorWindow::note(void (frmZeltor::*click)()) {
    const TimerService::Micros now = game_.timers.now();
    if (click == &frmZeltor::cmdClose_Click) {
        recorder_->finalState(now, stateJson());
        recorder_->clickClose(now);
    } else {
        recorder_->clickStart(now);
    }
}

void ZeltorWindow::note(void (frmZeltor::*key)(std::int16_t, std::int16_t), std::int16_t keyCode,
                        std::int16_t /*shift*/) {
    // The rules read no modifier; the runner's key events carry none.
    if (key == &frmZeltor::Form_KeyDown)
        recorder_->keyDown(game_.timers.now(), keyCode);
    else
        recorder_->keyUp(game_.timers.now(), keyCode);
}

void ZeltorWindow::syncView() {
    syncText(txtHiscore_, game_.form.txtHiscore, shownTexts_[0]);
    syncText(txtScore_, game_.form.txtScore, shownTexts_[1]);
    syncText(txtShipleft_, game_.form.txtShipleft, shownTexts_[2]);
    picture1_.sync();
}

bool ZeltorWindow::showOutcome() {
    if (game_.form.unloaded()) {
        close();
        return false;
    }
    syncView();
    return true;
}

void ZeltorWindow::closeEvent(QCloseEvent* event) {
    if (!replay_ && !game_.form.unloaded()) drive_.catchUp();
    if (recorder_) recorder_->finalState(game_.timers.now(), stateJson());
    if (replay_) replay_->stop();
    if (!game_.form.unloaded()) game_.form.unload();
    drive_.stop();
    event->accept();
}

} // namespace zeltor
