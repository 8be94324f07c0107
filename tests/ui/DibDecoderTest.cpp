/*
 * Compares decodeBmp and decodeIco with Qt's own readers on pictures built into the program, pixel
 * by pixel. The real bytes come from the resources, and the same bytes then serve as raw material
 * for the damaged cases: a copy is truncated or has a header field overwritten, and the decoder
 * must answer with a null image or an empty list.
 */
#include "qt/DibDecoder.h"

#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace zeltor::test {
namespace {

// EXPECT rather than ASSERT, since gtest's ASSERT macros cannot return from a function that has a
// value; after a failed open the result is empty.
QByteArray builtIn(const char* name) {
    QFile file(QStringLiteral(":/assets/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A failed ASSERT leaves this helper only, and the calling test goes on. Sizes are compared first
// so that pixel() stays in range on both images.
void expectSamePixels(const QImage& ours, const QImage& qts) {
    ASSERT_EQ(ours.size(), qts.size());
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            ASSERT_EQ(ours.pixel(x, y), qts.pixel(x, y)) << x << ", " << y;
}

// The program's own pictures decode to exactly the pixels Qt's reader gives.
TEST(UiDibDecoder, BuiltInBitmapsDecodeAsQtReadsThem) {
    for (const char* name :
         {"starfield.bmp", "ship.bmp", "enemy.bmp", "shipbom.bmp", "enemybom.bmp", "beem.bmp"}) {
        SCOPED_TRACE(name);
        const QImage ours = decodeBmp(builtIn(name));
        // Two null images have equal sizes and no pixels, so without this check they would pass as
        // the same.
        ASSERT_FALSE(ours.isNull());
        EXPECT_EQ(ours.format(), QImage::Format_RGB32);
        expectSamePixels(ours, QImage(QStringLiteral(":/assets/") + QLatin1String(name))
                                   .convertToFormat(QImage::Format_RGB32));
    }
}

// The icon's three images (1 and 4 bits a pixel, with their masks) come out in the file's order
// with Qt's reader's colours and transparency.
TEST(UiDibDecoder, BuiltInIconDecodesAsQtReadsIt) {
    const QList<QImage> ours = decodeIco(builtIn("zeltor.ico"));
    QImageReader reader(QStringLiteral(":/assets/zeltor.ico"));
    ASSERT_EQ(ours.size(), reader.imageCount());
    for (qsizetype i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(reader.jumpToImage(static_cast<int>(i)));
        // pixel() includes alpha, so in ARGB32 the comparison covers the mask as well as the
        // colours.
        expectSamePixels(ours[i], reader.read().convertToFormat(QImage::Format_ARGB32));
    }
}

// Writes the low byte first, as BMP and ICO store numbers: 257 becomes 01 01 00 00. The four bytes
// from `at` must already exist.
void putU32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A file that is cut short, of another kind or out of range gives no picture, and is never
// read past its end.
TEST(UiDibDecoder, MalformedFilesGiveNoPicture) {
    const QByteArray ship = builtIn("ship.bmp");
    const QByteArray icon = builtIn("zeltor.ico");
    const struct {
        const char* fault;
        std::function<QByteArray()> bmp;
    } bitmaps[] = {
        {"empty", [] { return QByteArray(); }},
        {"no BM", [&] { return QByteArray(ship).replace(0, 2, "XX"); }},
        {"file header only", [&] { return ship.left(14); }},
        {"palette cut", [&] { return ship.left(600); }},
        {"last row cut", [&] { return ship.left(ship.size() - 1); }},
        {"24 bits a pixel",
         [&] {
             // Writing to the copy detaches it, so `ship` stays whole for the cases after it.
             QByteArray b = ship;
             b[28] = 24;
             return b;
         }},
        {"run-length compressed",
         [&] {
             QByteArray b = ship;
             putU32(b, 30, 1);
             return b;
         }},
        {"zero width",
         [&] {
             QByteArray b = ship;
             putU32(b, 18, 0);
             return b;
         }},
        {"huge width",
         [&] {
             QByteArray b = ship;
             putU32(b, 18, 0x7fffffff);
             return b;
         }},
        {"top-down",
         [&] {
             QByteArray b = ship;
             // A negative height marks rows stored top first; as unsigned, -51 is 0xffffffcd.
             putU32(b, 22, static_cast<std::uint32_t>(-51));
             return b;
         }},
        {"pixels past the end",
         [&] {
             QByteArray b = ship;
             // Only 15 below the largest signed 32-bit number, so adding a picture's size in that
             // type would overflow.
             putU32(b, 10, 0x7ffffff0);
             return b;
         }},
        {"index past the palette",
         [&] {
             QByteArray b = ship;
             putU32(b, 46, 2);
             // 1078 is 14 + 40 + 256 * 4, just after the headers and a full palette. Index 5 is
             // too high once the header declares two colours.
             b[1078] = 5;
             return b;
         }},
        {"too many colours",
         [&] {
             QByteArray b = ship;
             putU32(b, 46, 257);
             return b;
         }},
    };
    for (const auto& c : bitmaps) {
        SCOPED_TRACE(c.fault);
        EXPECT_TRUE(decodeBmp(c.bmp()).isNull());
    }
    const struct {
        const char* fault;
        std::function<QByteArray()> ico;
    } icons[] = {
        {"empty", [] { return QByteArray(); }},
        {"a cursor",
         [&] {
             QByteArray b = icon;
             b[2] = 2;
             return b;
         }},
        {"no images",
         [&] {
             QByteArray b = icon;
             b[4] = 0;
             return b;
         }},
        {"directory cut", [&] { return icon.left(30); }},
        {"last image cut", [&] { return icon.left(icon.size() - 1); }},
        {"image past the end",
         [&] {
             QByteArray b = icon;
             // The directory starts at byte 6, and an entry keeps its image's offset 12 bytes in.
             putU32(b, 6 + 12, 0x7ffffff0);
             return b;
         }},
        {"mask cut",
         [&] {
             QByteArray b = icon;
             // The mask ends an icon image, so declaring 300 bytes shortens it though the file
             // keeps its length.
             putU32(b, 6 + 8, 304 - 4);
             return b;
         }},
        {"a PNG image",
         [&] {
             QByteArray b = icon;
             // The first image starts at 54, after the 6-byte header and three 16-byte entries.
             b.replace(54, 4, "\x89PNG");
             return b;
         }},
    };
    for (const auto& c : icons) {
        SCOPED_TRACE(c.fault);
        // One bad image empties the whole list, even when the others are intact.
        EXPECT_TRUE(decodeIco(c.ico()).isEmpty());
    }
}

} // namespace
} // namespace zeltor::test
