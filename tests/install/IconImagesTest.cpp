#include "IconImages.h"
#include "IcoFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

const std::vector<QRgb> kMonoPalette{qRgb(0, 0, 0), qRgb(255, 255, 255)};

// The sixteen colours of a classic 4-bit icon; neighbours in the pattern below always differ.
const std::vector<QRgb> kColourPalette{
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(0, 255, 255),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(128, 128, 0), qRgb(255, 255, 255)};

int colourIndex(int x, int y) {
    return (x + 3 * y) % 16;
}

// A 1-bit checkerboard: what a 2-colour image of the icon looks like to the reader.
IcoFile::Image monoImage(int side) {
    IcoFile::Image image{side, 1, kMonoPalette, {}, {}};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.indices.push_back(static_cast<uint8_t>((x + y) % 2));
    }
    return image;
}

// A 4-bit image whose top-left pixel and rightmost column are transparent.
IcoFile::Image colourImage(int side) {
    IcoFile::Image image{side, 4, kColourPalette, {}, {}};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.indices.push_back(static_cast<uint8_t>(colourIndex(x, y)));
            image.transparent.push_back((x == 0 && y == 0) || x == side - 1);
        }
    }
    return image;
}

QString saved(const QTemporaryDir& dir, const std::vector<IcoFile::Image>& images) {
    IcoFile file;
    for (const IcoFile::Image& image : images)
        file.add(image);
    const QString path = dir.filePath("icon.ico");
    EXPECT_TRUE(file.save(path));
    return path;
}

bool isColourImage(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width() - 1; ++x) {
            if (x == 0 && y == 0) continue;
            const QRgb expected = kColourPalette[static_cast<std::size_t>(colourIndex(x, y))];
            if (image.pixel(x, y) != expected) return false;
        }
    }
    return true;
}

struct OrderCase {
    std::string name;
    std::vector<IcoFile::Image> images;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class InstallIconImagesOrder : public testing::TestWithParam<OrderCase> {
protected:
    QTemporaryDir dir_;
};

// The menu gets the 16-colour 32-pixel image, not the 2-colour one, wherever each lies in the file.
TEST_P(InstallIconImagesOrder, PicksTheDeepestImageOfEachSize) {
    const IconImages icon(saved(dir_, GetParam().images));
    ASSERT_FALSE(icon.empty());

    const QImage big = icon.richest(32);
    ASSERT_EQ(big.size(), QSize(32, 32));
    EXPECT_TRUE(isColourImage(big));

    const QImage small = icon.richest(16);
    ASSERT_EQ(small.size(), QSize(16, 16));
    EXPECT_TRUE(isColourImage(small));

    EXPECT_TRUE(icon.richest(48).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    , InstallIconImagesOrder,
    testing::Values(OrderCase{"MonoFirst", {monoImage(32), colourImage(32), colourImage(16)}},
                    OrderCase{"MonoBetween", {colourImage(32), monoImage(32), colourImage(16)}},
                    OrderCase{"MonoLast", {colourImage(16), colourImage(32), monoImage(32)}}),
    [](const testing::TestParamInfo<OrderCase>& param) { return param.param.name; });

class InstallIconImagesEnlarged : public testing::TestWithParam<int> {
protected:
    QTemporaryDir dir_;
};

// Larger renderings repeat each pixel: no smoothing blends neighbours or the transparent edge.
TEST_P(InstallIconImagesEnlarged, RepeatsEachPixelWithoutSmoothing) {
    const int side = GetParam();
    const QImage source = IconImages(saved(dir_, {colourImage(32)})).richest(32);
    ASSERT_FALSE(source.isNull());

    const QImage enlarged = IconImages::enlarged(source, side);
    ASSERT_EQ(enlarged.size(), QSize(side, side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb expected = source.pixel(x * 32 / side, y * 32 / side);
            ASSERT_EQ(enlarged.pixel(x, y), expected) << "at " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, InstallIconImagesEnlarged, testing::Values(32, 64, 128));

// The icon's transparent background stays transparent in the PNGs, so menus show their own colour.
TEST(InstallIconImages, KeepsTransparentPixelsTransparent) {
    const QTemporaryDir dir;
    const QImage big = IconImages(saved(dir, {colourImage(32)})).richest(32);
    ASSERT_FALSE(big.isNull());
    const QImage enlarged = IconImages::enlarged(big, 64);

    EXPECT_EQ(qAlpha(big.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(big.pixel(31, 5)), 0);
    EXPECT_EQ(qAlpha(big.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(enlarged.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(enlarged.pixel(63, 10)), 0);
    EXPECT_EQ(qAlpha(enlarged.pixel(2, 0)), 255);
}

// Files that are no icon yield no images instead of garbage renderings.
TEST(InstallIconImages, ReadsNothingFromFilesThatAreNoIcon) {
    const QTemporaryDir dir;
    IcoFile whole;
    whole.add(colourImage(32));
    const QByteArray truncated = whole.bytes().left(30);

    struct Case {
        const char* name;
        QByteArray content; // null: the file does not exist
    };
    const std::vector<Case> cases{
        {"missing", QByteArray()}, {"text", QByteArray("not an icon\n")}, {"truncated", truncated}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        if (!c.content.isNull()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        EXPECT_TRUE(IconImages(path).empty()) << c.name;
    }
}

} // namespace
