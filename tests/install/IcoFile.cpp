/*
 * Serialises icon images into the Windows icon format: a directory first, then one bitmap per
 * image in the order they were added. bytes() builds every bitmap before the directory entries,
 * because each entry states its bitmap's size and offset. The put helpers append to the array they
 * are given, low byte first, so the order of the calls is the file layout.
 */
#include "IcoFile.h"

#include <QFile>

namespace {

void putU8(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
}

void putU16(QByteArray& out, int value) {
    putU8(out, value);
    putU8(out, value >> 8);
}

void putU32(QByteArray& out, qsizetype value) {
    putU16(out, static_cast<int>(value & 0xFFFF));
    putU16(out, static_cast<int>(value >> 16));
}

// Packs one row of values `bits` wide, most significant first, padded to whole 32-bit words.
QByteArray packRow(const std::vector<int>& values, int bits) {
    QByteArray row;
    int accumulator = 0;
    int filled = 0;
    for (const int value : values) {
        accumulator = (accumulator << bits) | value;
        filled += bits;
        // Equality works because widths of 1 and 4 divide 8 evenly. Values must already fit in
        // their width, since nothing masks them before they are merged.
        if (filled == 8) {
            putU8(row, accumulator);
            accumulator = 0;
            filled = 0;
        }
    }
    // Leftover bits move to the top of the last byte, where the leftmost pixel belongs.
    if (filled > 0) putU8(row, accumulator << (8 - filled));
    // A 16-pixel mask row fills 2 bytes and gets 2 zero bytes here; a 32-pixel one already fills
    // 4.
    while (row.size() % 4 != 0)
        putU8(row, 0);
    return row;
}

// The bitmap of one icon image: header, palette, colour rows and transparency mask, both
// bottom row first as in every Windows bitmap.
QByteArray bitmap(const IcoFile::Image& image) {
    QByteArray colours;
    QByteArray mask;
    for (int y = image.side - 1; y >= 0; --y) {
        std::vector<int> indexRow;
        std::vector<int> maskRow;
        for (int x = 0; x < image.side; ++x) {
            const auto at = static_cast<std::size_t>(y * image.side + x);
            indexRow.push_back(image.indices[at]);
            // The emptiness test must come first, as an empty vector has no element to index. A 1
            // in the mask means transparent.
            maskRow.push_back(!image.transparent.empty() && image.transparent[at] ? 1 : 0);
        }
        colours.append(packRow(indexRow, image.bitsPerPixel));
        mask.append(packRow(maskRow, 1));
    }

    QByteArray out;
    putU32(out, 40);
    putU32(out, image.side);
    putU32(out, 2 * image.side); // colour rows and mask rows together
    putU16(out, 1);
    putU16(out, image.bitsPerPixel);
    putU32(out, 0);
    putU32(out, colours.size() + mask.size());
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, static_cast<qsizetype>(image.palette.size()));
    putU32(out, 0);
    for (const QRgb colour : image.palette) {
        putU8(out, qBlue(colour));
        putU8(out, qGreen(colour));
        putU8(out, qRed(colour));
        putU8(out, 0);
    }
    out.append(colours);
    out.append(mask);
    return out;
}

} // namespace

QByteArray IcoFile::bytes() const {
    QByteArray directory;
    putU16(directory, 0);
    putU16(directory, 1); // an icon, not a cursor
    putU16(directory, static_cast<int>(images_.size()));

    std::vector<QByteArray> bitmaps;
    for (const Image& image : images_)
        bitmaps.push_back(bitmap(image));

    // The first bitmap follows the 6-byte header and one 16-byte entry per image, so three images
    // put it at 54.
    qsizetype offset = 6 + 16 * static_cast<qsizetype>(images_.size());
    for (std::size_t i = 0; i < images_.size(); ++i) {
        putU8(directory, images_[i].side);
        putU8(directory, images_[i].side);
        putU8(directory, static_cast<int>(images_[i].palette.size()));
        putU8(directory, 0);
        putU16(directory, 1);
        putU16(directory, images_[i].bitsPerPixel);
        putU32(directory, bitmaps[i].size());
        putU32(directory, offset);
        offset += bitmaps[i].size();
    }
    for (const QByteArray& data : bitmaps)
        directory.append(data);
    return directory;
}

bool IcoFile::save(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray data = bytes();
    // A failed write returns -1 and a partial one a smaller count, so both give false.
    return file.write(data) == data.size();
}
