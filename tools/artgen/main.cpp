// zeltor-artgen: writes the game's pictures and icon into the folder given on the command line.

#include "BmpWriter.h"
#include "IcoWriter.h"
#include "Sprites.h"
#include "Starfield.h"
#include "ZeltorIcon.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace {

// Replaces a file that already exists. Binary mode keeps bytes equal to a newline from being
// translated on Windows.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and the write then does nothing, so this
    // one test covers both.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The sprites share one size so that an explosion exactly covers what it replaces.
std::vector<std::uint8_t> encodeSprite(const artgen::Picture& sprite) {
    // Checked before encoding, so a sprite of the wrong size stops the run before its own file is
    // opened.
    if (sprite.width() != artgen::SpriteWidth || sprite.height() != artgen::SpriteHeight)
        throw std::runtime_error("a sprite is not 41 x 51 pixels");
    return artgen::encodeBmp(sprite);
}

} // namespace

// Returns 0 when the pictures and the icon are written, 1 when a step throws and 2 for a wrong
// number of arguments.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zeltor-artgen OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        // An existing folder is no error here, so the tool can be run again over its own output.
        std::filesystem::create_directories(folder);
        using namespace artgen;
        // Files are written one by one: a failure skips the rest but leaves the earlier ones in
        // place. The starfield, at 409 x 408, has its own size and so bypasses encodeSprite.
        writeFile(folder / "starfield.bmp", encodeBmp(drawStarfield()));
        writeFile(folder / "ship.bmp", encodeSprite(drawShip()));
        writeFile(folder / "enemy.bmp", encodeSprite(drawEnemy()));
        writeFile(folder / "shipbom.bmp", encodeSprite(drawShipBom()));
        writeFile(folder / "enemybom.bmp", encodeSprite(drawEnemyBom()));
        writeFile(folder / "beem.bmp", encodeBmp(drawBeem()));
        writeFile(folder / "zeltor.ico", encodeIco(drawZeltorIcon()));
    } catch (const std::exception& error) {
        std::cerr << "zeltor-artgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
