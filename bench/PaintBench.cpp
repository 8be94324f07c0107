// Painting the whole play field, every sprite shown, with and without "GAME OVER", into an image
// at device pixel ratios 1 and 2, as the window does on each frame that changes.
#include "game/Game.h"
#include "qt/DeviceGrid.h"
#include "qt/PlayFieldDamage.h"
#include "qt/PlayFieldPainter.h"
#include "qt/TwipsToPixels.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <benchmark/benchmark.h>

namespace zeltor {
namespace {

// Arguments: the device pixel ratio, and whether "GAME OVER" is shown over the sprites.
void BM_PaintPlayField(benchmark::State& state) {
    const int ratio = static_cast<int>(state.range(0));
    const bool gameover = state.range(1) != 0;
    Game game;
    frmZeltor& form = game.form;
    // Every sprite shown, spread over the field, the enemies overlapping the stars and each other.
    for (std::int16_t i = 0; i < kEnemySlots; ++i) {
        form.imgEnemy(i).Visible = true;
        form.imgEnemy(i).Left = static_cast<float>(300 + 900 * i);
        form.imgEnemy(i).Top = static_cast<float>(400 + 500 * i);
    }
    form.imgBeem.Visible = true;
    form.imgBeem.Left = 3180;
    form.imgBeem.Top = 3000;
    form.imgEnemyBom.Visible = true;
    form.imgShipBom.Visible = true;
    form.imgShipBom.Left = form.imgShip.Left;
    form.imgShipBom.Top = form.imgShip.Top;
    form.lblGameover.Visible = gameover;

    const PlayFieldPainter painter;
    const QRect inner = innerAreaRect();
    // The window's backing store is a 32-bit image of the device's pixels.
    QImage image(inner.width() * ratio, inner.height() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        QPainter target(&image);
        painter.paint(target, form);
        target.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel("device pixel ratio " + std::to_string(ratio) +
                   (gameover ? ", GAME OVER shown" : ", sprites only"));
}
BENCHMARK(BM_PaintPlayField)
    ->ArgNames({"ratio", "gameover"})
    ->ArgsProduct({{1, 2}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// One frame of play as the window paints it: two enemies and the ship move by a step each, and
// only the region of their old and new places is repainted, at ratios 1 and 2.
void BM_PaintFrame(benchmark::State& state) {
    const int ratio = static_cast<int>(state.range(0));
    Game game;
    frmZeltor& form = game.form;
    form.imgShip.Visible = true;
    for (std::int16_t i = 0; i < 2; ++i) {
        form.imgEnemy(i).Visible = true;
        form.imgEnemy(i).Left = static_cast<float>(600 + 2400 * i);
        form.imgEnemy(i).Top = static_cast<float>(900 + 1200 * i);
    }
    const PlayFieldPainter painter;
    PlayFieldDamage damage(form);
    const DeviceGrid grid = DeviceGrid::at(ratio);
    const QRect inner = innerAreaRect();
    QImage image(inner.width() * ratio, inner.height() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    float step = 200;
    for (auto _ : state) {
        step = -step;
        form.imgEnemy(0).Left += step;
        form.imgEnemy(0).Top += step;
        form.imgEnemy(1).Left -= step;
        form.imgEnemy(1).Top += step;
        form.imgShip.Left += step;
        QRegion region;
        for (const QRect& rect : damage.changes(form))
            region += grid.cover(rect);
        QPainter target(&image);
        painter.paint(target, form, region);
        target.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel("device pixel ratio " + std::to_string(ratio));
}
BENCHMARK(BM_PaintFrame)->ArgNames({"ratio"})->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zeltor

int main(int argc, char** argv) {
    // Fonts need a GUI application; no display is needed to paint into an image.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
