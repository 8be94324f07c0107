#include "qt/Gamepads.h"

#include <QDir>
#include <QTimer>

#include <linux/input.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zeltor {

namespace {

const char* const kInputFolder = "/dev/input";

bool hasBit(const unsigned long* bits, unsigned bit) {
    constexpr unsigned kBits = sizeof(unsigned long) * CHAR_BIT;
    return (bits[bit / kBits] >> (bit % kBits)) & 1UL;
}

bool isEventNode(const char* name) {
    return std::strncmp(name, "event", 5) == 0;
}

} // namespace

Gamepads::Gamepads(bool watch, QObject* parent) : QObject(parent) {
    // From the event loop: the window is on screen by then, and no pad is pressed in between.
    if (watch) QTimer::singleShot(0, this, &Gamepads::startWatching);
}

void Gamepads::startWatching() {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(inotify_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &Gamepads::watchReady);
    watchFolder();
}

Gamepads::~Gamepads() {
    pads_.clear();
    notifier_.reset();
    if (inotify_ >= 0) ::close(inotify_);
}

// The watch first, then the nodes already there, so that none plugged in between is missed.
// Without /dev/input (no input device yet, or a container), /dev until it appears.
void Gamepads::watchFolder() {
    if (watch_ >= 0) inotify_rm_watch(inotify_, watch_);
    watch_ =
        inotify_add_watch(inotify_, kInputFolder, IN_CREATE | IN_ATTRIB | IN_DELETE | IN_ONLYDIR);
    watchingInput_ = watch_ >= 0;
    if (!watchingInput_) {
        watch_ = inotify_add_watch(inotify_, "/dev", IN_CREATE | IN_ONLYDIR);
        return;
    }
    const QDir folder(QString::fromLatin1(kInputFolder));
    for (const QString& name : folder.entryList({QStringLiteral("event*")}, QDir::System))
        open(folder.filePath(name));
}

Gamepad& Gamepads::attach(int fd, PadLayout layout, Gamepad::Range stick, const QString& name) {
    auto pad = std::make_unique<Gamepad>(fd, layout, stick);
    Gamepad& added = *pad;
    connect(&added, &Gamepad::keyDown, this, &Gamepads::keyDown);
    connect(&added, &Gamepad::keyUp, this, &Gamepads::keyUp);
    // Not deleted inside its own signal: once the event loop comes back.
    connect(&added, &Gamepad::unplugged, this, [this, gone = &added] {
        QTimer::singleShot(0, gone, [this, gone] {
            pads_.erase(std::remove_if(pads_.begin(), pads_.end(),
                                       [gone](const Attached& a) { return a.pad.get() == gone; }),
                        pads_.end());
        });
    });
    pads_.push_back({name, std::move(pad)});
    return added;
}

bool Gamepads::open(const QString& path) {
    if (std::any_of(pads_.begin(), pads_.end(), [&](const Attached& a) { return a.name == path; }))
        return true;
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    constexpr unsigned kBits = sizeof(unsigned long) * CHAR_BIT;
    std::array<unsigned long, KEY_MAX / kBits + 1> keys{};
    std::array<unsigned long, ABS_MAX / kBits + 1> axes{};
    input_id id{};
    input_absinfo x{};
    // A pad has a joystick's or a gamepad's buttons (from BTN_TRIGGER to BTN_THUMBR) or a d-pad:
    // no keyboard, mouse or touchpad has any of them.
    bool pad = ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys.data()) >= 0 &&
               ioctl(fd, EVIOCGBIT(EV_ABS, sizeof axes), axes.data()) >= 0 &&
               ioctl(fd, EVIOCGID, &id) >= 0;
    bool buttons = false;
    for (unsigned code = BTN_JOYSTICK; pad && code <= BTN_THUMBR; ++code)
        buttons = buttons || hasBit(keys.data(), code);
    for (unsigned code = BTN_DPAD_UP; pad && code <= BTN_DPAD_RIGHT; ++code)
        buttons = buttons || hasBit(keys.data(), code);
    if (!pad || !buttons) {
        ::close(fd);
        return false;
    }
    // The stick's range; a pad without one steers with its d-pad alone.
    Gamepad::Range stick{0, 0};
    if (hasBit(axes.data(), ABS_X) && ioctl(fd, EVIOCGABS(ABS_X), &x) >= 0)
        stick = {x.minimum, x.maximum};
    attach(fd, pad::layoutFor(id.vendor, id.product, hasBit(keys.data(), BTN_SOUTH)), stick, path);
    return true;
}

void Gamepads::watchReady() {
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(inotify_, buffer.data(), buffer.size());
        if (got <= 0) return;
        for (ssize_t at = 0; at < got;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof event;
            at += static_cast<ssize_t>(sizeof event + event.len);
            // What is left of a watch given up for another.
            if (event.wd != watch_) continue;
            if (!watchingInput_) {
                if (event.len && std::strcmp(name, "input") == 0) watchFolder();
                continue;
            }
            if (event.mask & IN_IGNORED) {
                // /dev/input itself went: back to waiting for it.
                watch_ = -1;
                watchFolder();
                continue;
            }
            if (!event.len || !isEventNode(name)) continue;
            const QString path =
                QString::fromLatin1(kInputFolder) + QLatin1Char('/') + QString::fromLocal8Bit(name);
            // A node comes before udev lets the user open it: tried again at each change of its
            // attributes.
            if (event.mask & (IN_CREATE | IN_ATTRIB)) open(path);
            if (event.mask & IN_DELETE) remove(path);
        }
    }
}

// Pulled out: its stream usually ends first; if not, the node's going is enough.
void Gamepads::remove(const QString& name) {
    const auto found =
        std::find_if(pads_.begin(), pads_.end(), [&](const Attached& a) { return a.name == name; });
    if (found == pads_.end()) return;
    found->pad->releaseAll();
    pads_.erase(found);
}

} // namespace zeltor
