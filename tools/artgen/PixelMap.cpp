/*
 * Turns text maps into palettised pictures. The text is first cut into rows and trimmed of blank
 * edges, then painted pixel by pixel through a lookup from symbol to palette index. A new picture
 * takes its size from the rows, while an overlay must match the picture it is laid on. A wrong
 * size or an unknown symbol throws std::invalid_argument.
 */
#include "PixelMap.h"

#include "Palette.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace artgen {

namespace {

constexpr char Keep = '-';

std::uint8_t colourOf(char symbol) {
    switch (symbol) {
    case '.':
        return colour::Black;
    case 'W':
        return colour::White;
    case 'R':
        return colour::Red;
    case 'Y':
        return colour::Yellow;
    case 'G':
        return colour::Green;
    case 'B':
        return colour::Blue;
    case 'C':
        return colour::Cyan;
    case 'M':
        return colour::Magenta;
    case 'O':
        return colour::Olive;
    default:
        throw std::invalid_argument(std::string("unknown pixel symbol '") + symbol + "'");
    }
}

// Every row must be as wide as the picture: a ragged map is a typo in the artwork.
void paint(Picture& picture, const std::vector<std::string_view>& rows, bool keepAllowed) {
    if (static_cast<int>(rows.size()) != picture.height())
        throw std::invalid_argument("pixel map has the wrong number of rows");
    for (int y = 0; y < picture.height(); ++y) {
        const std::string_view row = rows[static_cast<std::size_t>(y)];
        if (static_cast<int>(row.size()) != picture.width())
            throw std::invalid_argument("pixel map row " + std::to_string(y) +
                                        " has the wrong width");
        for (int x = 0; x < picture.width(); ++x) {
            const char symbol = row[static_cast<std::size_t>(x)];
            // Without keepAllowed a '-' goes on to colourOf, which rejects it, so a new picture
            // cannot be left with unpainted holes.
            if (symbol == Keep && keepAllowed) continue;
            picture.set(x, y, colourOf(symbol));
        }
    }
}

} // namespace

// The rows are views into the caller's text, which must outlive them.
std::vector<std::string_view> mapRows(std::string_view map) {
    std::vector<std::string_view> rows;
    while (!map.empty()) {
        const std::size_t end = map.find('\n');
        rows.push_back(map.substr(0, end));
        // A newline that ends the text leaves nothing to read, so it adds no extra row.
        map = end == std::string_view::npos ? std::string_view{} : map.substr(end + 1);
    }
    // Only the edges are trimmed: a blank line between two rows stays and later fails the width
    // check.
    while (!rows.empty() && rows.front().empty())
        rows.erase(rows.begin());
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    if (rows.empty()) throw std::invalid_argument("empty pixel map");
    return rows;
}

Picture pictureFromMap(std::string_view map) {
    const std::vector<std::string_view> rows = mapRows(map);
    // mapRows leaves at least one row and a first row that is not empty, so both sizes are at
    // least 1.
    Picture picture(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()),
                    colour::Black);
    paint(picture, rows, false);
    return picture;
}

void overlayMap(Picture& picture, std::string_view map) {
    paint(picture, mapRows(map), true);
}

} // namespace artgen
