#include "qt/Gamepads.h"

#include <QTimer>

#include <libudev.h>
#include <linux/input.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zeltor {

namespace {

bool hasBit(const unsigned long* bits, unsigned bit) {
    constexpr unsigned kBits = sizeof(unsigned long) * CHAR_BIT;
    return (bits[bit / kBits] >> (bit % kBits)) & 1UL;
}

// A joystick or gamepad's event device, as udev's input rules mark it.
bool isPad(udev_device* device) {
    const char* node = udev_device_get_devnode(device);
    const char* joystick = udev_device_get_property_value(device, "ID_INPUT_JOYSTICK");
    return node && joystick && std::strcmp(joystick, "1") == 0 &&
           std::strncmp(node, "/dev/input/event", 16) == 0;
}

} // namespace

Gamepads::Gamepads(bool watch, QObject* parent) : QObject(parent) {
    if (!watch) return;
    udev_ = udev_new();
    if (!udev_) return;
    // The monitor first, so that no pad plugged in during the enumeration is missed.
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ &&
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "input", nullptr) >= 0 &&
        udev_monitor_enable_receiving(monitor_) >= 0) {
        monitorNotifier_ =
            std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
        connect(monitorNotifier_.get(), &QSocketNotifier::activated, this, &Gamepads::monitorReady);
    }
    udev_enumerate* found = udev_enumerate_new(udev_);
    if (!found) return;
    udev_enumerate_add_match_subsystem(found, "input");
    udev_enumerate_add_match_property(found, "ID_INPUT_JOYSTICK", "1");
    udev_enumerate_scan_devices(found);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(found)) {
        udev_device* device = udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
        if (device && isPad(device)) open(QString::fromLocal8Bit(udev_device_get_devnode(device)));
        if (device) udev_device_unref(device);
    }
    udev_enumerate_unref(found);
}

Gamepads::~Gamepads() {
    pads_.clear();
    monitorNotifier_.reset();
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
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
    if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys.data()) < 0 ||
        ioctl(fd, EVIOCGBIT(EV_ABS, sizeof axes), axes.data()) < 0 ||
        ioctl(fd, EVIOCGID, &id) < 0) {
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

void Gamepads::monitorReady() {
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (!device) return;
    const char* action = udev_device_get_action(device);
    const char* node = udev_device_get_devnode(device);
    if (action && node) {
        if (std::strcmp(action, "add") == 0 && isPad(device))
            open(QString::fromLocal8Bit(node));
        else if (std::strcmp(action, "remove") == 0)
            remove(QString::fromLocal8Bit(node));
    }
    udev_device_unref(device);
}

// Pulled out: its stream usually ends first; if not, udev's word is enough.
void Gamepads::remove(const QString& name) {
    const auto found =
        std::find_if(pads_.begin(), pads_.end(), [&](const Attached& a) { return a.name == name; });
    if (found == pads_.end()) return;
    found->pad->releaseAll();
    pads_.erase(found);
}

} // namespace zeltor
