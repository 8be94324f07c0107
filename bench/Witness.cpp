// zeltor-witness [--raster-window] [--whole] [--controls] [--moving N]: a bare Qt 6 program of
// about Zeltor's size, for bench/peers.sh to measure beside the game: a 405 x 405 field with a star
// picture, ten 41 x 51 sprites that move 64 times a second (on a 15.625 ms grid, one frame each;
// with --moving N only the first N move, the others stand), and one line of text, so it pays for
// fonts as any window with text does. The pictures are kept at the device pixel ratio
// (QT_SCALE_FACTOR=2 too), so every draw is a plain copy. Each frame repaints the sprites' old and
// new rectangles only, or the whole field with --whole. By default it is a QWidget in a
// QApplication; --raster-window makes it a QRasterWindow in a QGuiApplication, without the widgets
// layer. --controls puts the field, now with a sunken 2-pixel frame, in a window of Zeltor's size
// with Zeltor's kinds of control beside it: three labels and three read-only line edits in IPA P
// Gothic 12 points bold, two push buttons; nothing in them changes. It has no rules and reads no
// keys: it is the floor of what a Qt program of this kind costs. A measurement, not part of the
// game.
#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRasterWindow>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kField = 405;
constexpr int kSpriteW = 41;
constexpr int kSpriteH = 51;
constexpr std::int64_t kPeriodUs = 15'625;

// What both kinds of window show and how it moves.
class Scene {
public:
    explicit Scene(std::size_t moving)
        : moving_(moving), stars_(kField, kField, QImage::Format_RGB32),
          sprite_(kSpriteW, kSpriteH, QImage::Format_RGB32) {
        stars_.fill(Qt::black);
        for (int i = 0; i < 400; ++i)
            stars_.setPixel((i * 97) % kField, (i * 211) % kField, 0xffffffff);
        sprite_.fill(QColor(255, 0, 255));
        for (std::size_t i = 0; i < places_.size(); ++i) {
            const int n = static_cast<int>(i);
            places_[i] = QPoint(20 + 36 * n, 30 + 33 * n);
            steps_[i] = QPoint(n % 2 ? 3 : -3, n % 3 ? 2 : -2);
        }
    }

    // Moves every sprite one step; the region to repaint, old and new places.
    QRegion step() {
        QRegion damage;
        for (std::size_t i = 0; i < moving_ && i < places_.size(); ++i) {
            const QRect before(places_[i], sprite_.size());
            QPoint next = places_[i] + steps_[i];
            if (next.x() < 0 || next.x() + kSpriteW > kField) steps_[i].rx() = -steps_[i].x();
            if (next.y() < 0 || next.y() + kSpriteH > kField) steps_[i].ry() = -steps_[i].y();
            places_[i] += steps_[i];
            damage += before;
            damage += QRect(places_[i], sprite_.size());
        }
        return damage;
    }

    // One rectangle of the region at a time under a plain rectangular clip, the cheapest way
    // through Qt's raster engine. The pictures are kept at the device pixel ratio, each picture
    // pixel a block of device pixels, so that every draw is a plain copy at any ratio.
    void paint(QPainter& painter, const QRegion& region) {
        const qreal ratio = painter.device()->devicePixelRatio();
        if (ratio != ratio_) {
            ratio_ = ratio;
            starsAtRatio_ = atRatio(stars_, ratio);
            spriteAtRatio_ = atRatio(sprite_, ratio);
        }
        for (const QRect& rect : region) {
            painter.setClipRect(rect);
            painter.drawImage(QRectF(rect), starsAtRatio_,
                              QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio,
                                     rect.height() * ratio));
            for (const QPoint& place : places_)
                if (rect.intersects(QRect(place, sprite_.size())))
                    painter.drawImage(place, spriteAtRatio_);
            const QRect text(4, kField - 24, 200, 20);
            if (!rect.intersects(text)) continue;
            painter.setPen(Qt::white);
            painter.drawText(text, Qt::AlignLeft, QStringLiteral("SCORE 0"));
        }
    }

private:
    static QImage atRatio(const QImage& picture, qreal ratio) {
        if (ratio == 1) return picture;
        QImage scaled =
            picture.scaled(qRound(picture.width() * ratio), qRound(picture.height() * ratio),
                           Qt::IgnoreAspectRatio, Qt::FastTransformation);
        scaled.setDevicePixelRatio(ratio);
        return scaled;
    }

    std::size_t moving_;
    QImage stars_;
    QImage sprite_;
    qreal ratio_ = 0;
    QImage starsAtRatio_;
    QImage spriteAtRatio_;
    std::array<QPoint, 10> places_{};
    std::array<QPoint, 10> steps_{};
};

class FieldWidget : public QWidget {
public:
    FieldWidget(Scene& scene, QWidget* parent) : QWidget(parent), scene_(scene) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(kField, kField);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        scene_.paint(painter, event->region());
    }

private:
    Scene& scene_;
};

class FieldWindow : public QRasterWindow {
public:
    explicit FieldWindow(Scene& scene) : scene_(scene) { resize(kField, kField); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        scene_.paint(painter, event->region());
    }

private:
    Scene& scene_;
};

// Frames on a fixed grid of 15.625 ms: one single-shot alarm for the next grid point.
class Ticker {
public:
    explicit Ticker(std::function<void()> frame) : frame_(std::move(frame)) {
        clock_.start();
        alarm_.setSingleShot(true);
        alarm_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&alarm_, &QTimer::timeout, [this] { ring(); });
        arm();
    }

private:
    void ring() {
        const std::int64_t now = clock_.nsecsElapsed() / 1000;
        if (now >= next_) {
            frame_();
            while (next_ <= now)
                next_ += kPeriodUs;
        }
        arm();
    }
    void arm() {
        const std::int64_t wait = next_ - clock_.nsecsElapsed() / 1000;
        alarm_.start(wait > 0 ? static_cast<int>((wait + 999) / 1000) : 0);
    }

    std::function<void()> frame_;
    QElapsedTimer clock_;
    QTimer alarm_;
    std::int64_t next_ = kPeriodUs;
};

} // namespace

int main(int argc, char** argv) {
    bool rasterWindow = false;
    bool whole = false;
    bool controls = false;
    std::size_t moving = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--raster-window") == 0)
            rasterWindow = true;
        else if (std::strcmp(argv[i], "--moving") == 0 && i + 1 < argc)
            moving = static_cast<std::size_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (std::strcmp(argv[i], "--whole") == 0)
            whole = true;
        else if (std::strcmp(argv[i], "--controls") == 0)
            controls = true;
        else {
            std::fprintf(
                stderr,
                "usage: zeltor-witness [--raster-window] [--whole] [--controls] [--moving N]\n");
            return 2;
        }
    }
    Scene scene(moving);
    if (rasterWindow) {
        QGuiApplication app(argc, argv);
        FieldWindow window(scene);
        window.setTitle(QStringLiteral("Witness"));
        window.show();
        Ticker ticker([&] {
            const QRegion damage = scene.step();
            if (whole)
                window.update();
            else
                window.update(damage);
        });
        return app.exec();
    }
    QApplication app(argc, argv);
    QWidget top;
    top.setWindowTitle(QStringLiteral("Witness"));
    QFrame frame(controls ? &top : nullptr);
    FieldWidget widget(scene, controls ? &frame : nullptr);
    std::vector<std::unique_ptr<QWidget>> column;
    if (controls) {
        top.resize(502, 448);
        frame.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame.setLineWidth(2);
        frame.setGeometry(16, 8, kField + 4, kField + 4);
        widget.move(2, 2);
        QFont font;
        font.setFamilies({QStringLiteral("IPAPGothic")});
        font.setPointSize(12);
        font.setBold(true);
        const char* captions[] = {"HIGH SCORE", "SCORE", "LEFT"};
        for (int i = 0; i < 3; ++i) {
            auto label = std::make_unique<QLabel>(QString::fromLatin1(captions[i]), &top);
            label->setFont(font);
            label->setWordWrap(true);
            label->setGeometry(440, 24 + 88 * i, 57, 41);
            auto box = std::make_unique<QLineEdit>(QStringLiteral("0"), &top);
            box->setFont(font);
            box->setReadOnly(true);
            box->setAlignment(Qt::AlignRight);
            box->setGeometry(440, 64 + 88 * i, 57, 25);
            column.push_back(std::move(label));
            column.push_back(std::move(box));
        }
        for (int i = 0; i < 2; ++i)
            column.push_back(
                std::make_unique<QPushButton>(QString::fromLatin1(i ? "CLOSE" : "START"), &top));
        column[6]->setGeometry(440, 352, 57, 33);
        column[7]->setGeometry(440, 400, 57, 33);
        top.show();
    } else {
        widget.setWindowTitle(QStringLiteral("Witness"));
        widget.show();
    }
    Ticker ticker([&] {
        const QRegion damage = scene.step();
        if (whole)
            widget.update();
        else
            widget.update(damage);
    });
    return app.exec();
}
