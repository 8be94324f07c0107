#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

// Writes Windows icon files byte by byte, with palette images of 1 or 4 bits per pixel like the
// program's own icon, so the icon renderer can be tested on files of known content.
class IcoFile final {
public:
    struct Image {
        int side = 0;
        int bitsPerPixel = 0;          // 1 or 4
        std::vector<QRgb> palette;     // 2 or 16 entries
        std::vector<uint8_t> indices;  // side * side palette indexes, top row first
        std::vector<bool> transparent; // side * side, top row first; empty: all opaque
    };

    void add(Image image) { images_.push_back(std::move(image)); }
    [[nodiscard]] QByteArray bytes() const;
    [[nodiscard]] bool save(const QString& path) const;

private:
    std::vector<Image> images_;
};
