/*
 * Checks that the assets are reachable through Qt's resource system and that Qt's own readers
 * accept them. The first test compares raw bytes with the files in the source tree. The others
 * decode from the same resource paths and check sizes and sample pixels, so they also depend on Qt
 * having an ICO reader available.
 */
#include "AssetFile.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Resource {
    const char* name;
    int width;
    int height;
    int x, y; // a pixel to look at
    QRgb colour;
};

const std::vector<Resource> Pictures = {
    {"starfield.bmp", 409, 408, 315, 11, qRgb(255, 255, 0)},
    {"ship.bmp", 41, 51, 19, 1, qRgb(0, 255, 0)},
    {"enemy.bmp", 41, 51, 20, 1, qRgb(0, 255, 255)},
    {"shipbom.bmp", 41, 51, 0, 50, qRgb(255, 0, 0)},
    {"enemybom.bmp", 41, 51, 20, 48, qRgb(255, 0, 255)},
    {"beem.bmp", 5, 11, 2, 0, qRgb(255, 0, 0)},
};

// The leading colon makes Qt look in the compiled-in resources, not on disk.
QString resourcePath(const char* name) {
    return QString(":/assets/") + name;
}

TEST(ArtResource, EveryFileIsCompiledInUnderAssets) {
    // The resource file lists all seven files at :/assets/<name>, with their committed bytes.
    for (const char* name : {"starfield.bmp", "ship.bmp", "enemy.bmp", "shipbom.bmp",
                             "enemybom.bmp", "beem.bmp", "zeltor.ico"}) {
        SCOPED_TRACE(name);
        QFile file(resourcePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        const std::vector<std::uint8_t> committed = readAsset(name);
        // QByteArray holds char, so the bytes are copied into the unsigned type readAsset returns
        // before comparing.
        EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.end()), committed);
    }
}

TEST(ArtResource, QtReadsEachPictureAtItsSizeAndColours) {
    // QImage decodes each picture from the resources with its size and its drawn colours.
    for (const Resource& picture : Pictures) {
        SCOPED_TRACE(picture.name);
        const QImage image(resourcePath(picture.name));
        // A failed load leaves a null image, which has no pixels to look at, so the test stops
        // here.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), picture.width);
        EXPECT_EQ(image.height(), picture.height);
        EXPECT_EQ(image.pixel(picture.x, picture.y), picture.colour);
    }
}

TEST(ArtResource, QtReadsTheIconsThreeImages) {
    // Qt's icon reader finds 32, 32 and 16 pixel images, with a transparent corner.
    QImageReader reader(resourcePath("zeltor.ico"));
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    ASSERT_EQ(reader.imageCount(), 3);
    const int sizes[3] = {32, 32, 16};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.width(), sizes[i]);
        EXPECT_EQ(image.height(), sizes[i]);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        // The same spot the icon's pane test expects to be white: (16, 20) or (8, 10). Alpha 255
        // shows that the mask leaves it opaque.
        EXPECT_EQ(qAlpha(image.pixel(sizes[i] / 2, sizes[i] * 5 / 8)), 255);
    }
}

} // namespace
