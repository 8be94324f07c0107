/*
 * Runs the icon tool as a separate process on icon files built with IcoFile, and judges it by its
 * exit code, its standard error and the PNG files it leaves. filled() gives neighbouring columns
 * different palette entries, so a single pixel shows which image and which column it came from.
 * Each test works in its own temporary directory.
 */
#include "IcoFile.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr auto kName = "io.example.Test";

// Indexes count through the palette and wrap. With 16 colours and a side of 16 or 32, every row
// starts again at entry 0, so column x holds entry x % 16. The empty last member makes the image
// opaque.
IcoFile::Image filled(int side, int bitsPerPixel, std::vector<QRgb> palette) {
    const auto count = static_cast<std::size_t>(side * side);
    std::vector<uint8_t> indices(count);
    for (std::size_t i = 0; i < count; ++i)
        indices[i] = static_cast<uint8_t>(i % palette.size());
    return IcoFile::Image{side, bitsPerPixel, std::move(palette), std::move(indices), {}};
}

const std::vector<QRgb> kMono{qRgb(0, 0, 0), qRgb(255, 255, 255)};
const std::vector<QRgb> kSixteen{
    qRgb(0, 0, 0),     qRgb(128, 0, 0),   qRgb(0, 128, 0),     qRgb(0, 255, 255),
    qRgb(0, 0, 128),   qRgb(128, 0, 128), qRgb(0, 128, 128),   qRgb(192, 192, 192),
    qRgb(128, 128, 0), qRgb(255, 0, 0),   qRgb(0, 255, 0),     qRgb(255, 255, 0),
    qRgb(0, 0, 255),   qRgb(255, 0, 255), qRgb(128, 128, 128), qRgb(255, 255, 255)};

struct ToolRun {
    int exitCode;
    QString errors;
};

// Blocks for up to two minutes. A timeout or a crash gives -1, which matches neither the 0 nor the
// 1 that the tests expect.
ToolRun runTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(ZELTOR_ICONS_TOOL, arguments);
    if (!tool.waitForFinished(120'000)) return {-1, "did not finish"};
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromLocal8Bit(tool.readAllStandardError())};
}

// For side 32 this gives theme/32x32/apps/io.example.Test.png inside the directory; arg(side)
// fills both %1 places.
QString themePng(const QTemporaryDir& dir, int side) {
    return dir.filePath(QString("theme/%1x%1/apps/%2.png").arg(side).arg(kName));
}

// The tool lays out the hicolor theme: 16 and 32 from the icon, 64 and 128 from its 32 image.
TEST(InstallIconTool, WritesEveryThemeSize) {
    const QTemporaryDir dir;
    IcoFile icon;
    // The 2-colour image comes first, so a tool that took the first image of the right size would
    // be caught.
    icon.add(filled(32, 1, kMono));
    icon.add(filled(32, 4, kSixteen));
    icon.add(filled(16, 4, kSixteen));
    ASSERT_TRUE(icon.save(dir.filePath("icon.ico")));

    const ToolRun run = runTool({dir.filePath("icon.ico"), dir.filePath("theme"), kName});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    const QImage png32(themePng(dir, 32));
    ASSERT_EQ(png32.size(), QSize(32, 32));
    // Column 3 is cyan in the 16-colour image but white in the 2-colour one, where 3 % 2 picks
    // entry 1.
    EXPECT_EQ(png32.pixel(3, 0), kSixteen[3]) << "the 2-colour image was taken";
    EXPECT_EQ(QImage(themePng(dir, 16)).size(), QSize(16, 16));
    for (const int side : {64, 128}) {
        const QImage png(themePng(dir, side));
        ASSERT_EQ(png.size(), QSize(side, side));
        const int repeat = side / 32;
        // At side 64 each source pixel covers 2 columns: column 7 is the last one from source
        // column 3, and column 8 the first from source column 4. Checking both sides of that
        // border shows up blending or a shift.
        EXPECT_EQ(png.pixel(3 * repeat + repeat - 1, 0), png32.pixel(3, 0)) << side;
        EXPECT_EQ(png.pixel(4 * repeat, 0), png32.pixel(4, 0)) << side;
    }
}

// A broken or incomplete icon stops the build with a message instead of installing no icons.
TEST(InstallIconTool, FailsOnIconsItCannotRender) {
    const QTemporaryDir dir;
    IcoFile only32;
    only32.add(filled(32, 4, kSixteen));
    ASSERT_TRUE(only32.save(dir.filePath("only32.ico")));
    IcoFile only16;
    only16.add(filled(16, 4, kSixteen));
    ASSERT_TRUE(only16.save(dir.filePath("only16.ico")));

    struct Case {
        const char* name;
        QStringList arguments;
        const char* message;
    };
    const std::vector<Case> cases{
        {"no 16 image", {dir.filePath("only32.ico"), dir.filePath("a"), kName}, "no 16x16"},
        {"no 32 image", {dir.filePath("only16.ico"), dir.filePath("b"), kName}, "no 32x32"},
        {"missing file", {dir.filePath("absent.ico"), dir.filePath("c"), kName}, "no icon images"},
        {"no name", {dir.filePath("only32.ico"), dir.filePath("d")}, "usage"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.arguments);
        // Exactly 1 is required, so a crash does not pass as a reported error.
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.errors.contains(c.message)) << c.name << ": " << run.errors.toStdString();
    }
}

} // namespace
