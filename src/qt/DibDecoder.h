#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QList>

namespace zeltor {

// Decodes the device-independent bitmaps that the program's own pictures are made of, without
// Qt's image readers, so the start-up loads no image-format plugin and probes no file: an
// uncompressed bitmap of 1, 4 or 8 bits a pixel with its palette, as a BMP file holds it or as
// an entry of an ICO file does (with its transparency mask). Anything else, or a file cut
// short, gives a null image or no image; the caller may then try Qt's readers.

// A BMP file as a 32-bit RGB image.
QImage decodeBmp(QByteArrayView file);

// Every image of an ICO file, as 32-bit ARGB images with the mask's pixels transparent, in the
// file's order; empty when any entry is of another kind.
QList<QImage> decodeIco(QByteArrayView file);

} // namespace zeltor
