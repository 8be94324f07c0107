#include "qt/DibDecoder.h"

#include <cstdint>

namespace zeltor {

namespace {

// Little-endian reads that fail, rather than read past the end.
class Bytes {
public:
    explicit Bytes(QByteArrayView data) : data_(data) {}

    bool has(qsizetype at, qsizetype count) const {
        return at >= 0 && count >= 0 && at <= data_.size() && count <= data_.size() - at;
    }
    std::uint8_t u8(qsizetype at) const { return static_cast<std::uint8_t>(data_[at]); }
    std::uint32_t u16(qsizetype at) const { return u8(at) | std::uint32_t{u8(at + 1)} << 8; }
    std::uint32_t u32(qsizetype at) const { return u16(at) | u16(at + 2) << 16; }
    std::int32_t i32(qsizetype at) const { return static_cast<std::int32_t>(u32(at)); }
    QByteArrayView view() const { return data_; }

private:
    QByteArrayView data_;
};

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;
// Far above any picture of the program's; keeps every size below in range.
constexpr std::int32_t kLargestSide = 1 << 14;

// The stride of one row of `bits`-bit pixels, padded to four bytes.
qsizetype rowBytes(qsizetype width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

// The palette index of pixel x in a row of `bits`-bit pixels.
std::uint32_t indexAt(const std::uint8_t* row, qsizetype x, int bits) {
    const qsizetype bit = x * bits;
    return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

// The bitmap whose info header starts at `header`: `height` rows of colour pixels (and after
// them, for an icon, as many rows of a 1-bit mask). A null image when it is of another kind
// or does not fit in the data.
QImage decodeDib(const Bytes& bytes, qsizetype header, qsizetype pixels, bool withMask) {
    if (!bytes.has(header, kInfoHeaderSize) || bytes.u32(header) < kInfoHeaderSize) return {};
    const std::int32_t width = bytes.i32(header + 4);
    std::int32_t height = bytes.i32(header + 8);
    const std::uint32_t planes = bytes.u16(header + 12);
    const int bits = static_cast<int>(bytes.u16(header + 14));
    const std::uint32_t compression = bytes.u32(header + 16);
    std::uint32_t colours = bytes.u32(header + 32);
    if (withMask) height /= 2;
    // Top-down bitmaps (a negative height) do not occur in the program's pictures.
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide || planes != 1 ||
        compression != kUncompressed || (bits != 1 && bits != 4 && bits != 8))
        return {};
    if (colours == 0) colours = 1u << bits;
    if (colours > (1u << bits)) return {};

    const qsizetype palette = header + bytes.u32(header);
    if (!bytes.has(palette, qsizetype{colours} * 4)) return {};
    if (pixels < 0) pixels = palette + qsizetype{colours} * 4;
    const qsizetype stride = rowBytes(width, bits);
    const qsizetype maskStride = rowBytes(width, 1);
    const qsizetype mask = pixels + stride * height;
    if (!bytes.has(pixels, stride * height + (withMask ? maskStride * height : 0))) return {};

    QRgb colourOf[256] = {};
    for (std::uint32_t i = 0; i < colours; ++i) {
        const qsizetype at = palette + qsizetype{i} * 4;
        colourOf[i] = qRgb(bytes.u8(at + 2), bytes.u8(at + 1), bytes.u8(at));
    }
    QImage image(width, height, withMask ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return {};
    // Bottom-up: the file's first row is the picture's last. Each row is read in place, its
    // bounds checked above.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.view().data());
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = data + pixels + stride * (height - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (bits == 8) {
            // An index past the palette makes the file no picture; a palette of 256 colours,
            // as the program's own pictures have, has none to check.
            if (colours < 256)
                for (std::int32_t x = 0; x < width; ++x)
                    if (row[x] >= colours) return {};
            for (std::int32_t x = 0; x < width; ++x)
                line[x] = colourOf[row[x]];
        } else {
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t index = indexAt(row, x, bits);
                if (index >= colours) return {};
                line[x] = colourOf[index];
            }
        }
        if (!withMask) continue;
        const std::uint8_t* maskRow = data + mask + maskStride * (height - 1 - y);
        for (std::int32_t x = 0; x < width; ++x)
            if (indexAt(maskRow, x, 1) != 0) line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

} // namespace

QImage decodeBmp(QByteArrayView file) {
    const Bytes bytes(file);
    constexpr qsizetype kFileHeaderSize = 14;
    if (!bytes.has(0, kFileHeaderSize) || bytes.u8(0) != 'B' || bytes.u8(1) != 'M') return {};
    return decodeDib(bytes, kFileHeaderSize, bytes.u32(10), false);
}

QList<QImage> decodeIco(QByteArrayView file) {
    const Bytes bytes(file);
    constexpr qsizetype kDirectorySize = 6;
    constexpr qsizetype kEntrySize = 16;
    if (!bytes.has(0, kDirectorySize) || bytes.u16(0) != 0 || bytes.u16(2) != 1) return {};
    const qsizetype count = bytes.u16(4);
    if (count == 0 || !bytes.has(kDirectorySize, count * kEntrySize)) return {};
    QList<QImage> images;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype entry = kDirectorySize + i * kEntrySize;
        const qsizetype size = bytes.u32(entry + 8);
        const qsizetype offset = bytes.u32(entry + 12);
        if (!bytes.has(offset, size)) return {};
        const QImage image = decodeDib(Bytes(bytes.view().sliced(offset, size)), 0, -1, true);
        if (image.isNull()) return {};
        images.append(image);
    }
    return images;
}

} // namespace zeltor
