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
#include <vector>

namespace {

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zeltor-artgen OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        using namespace artgen;
        writeFile(folder / "starfield.bmp", encodeBmp(drawStarfield()));
        writeFile(folder / "ship.bmp", encodeBmp(drawShip()));
        writeFile(folder / "enemy.bmp", encodeBmp(drawEnemy()));
        writeFile(folder / "shipbom.bmp", encodeBmp(drawShipBom()));
        writeFile(folder / "enemybom.bmp", encodeBmp(drawEnemyBom()));
        writeFile(folder / "beem.bmp", encodeBmp(drawBeem()));
        writeFile(folder / "zeltor.ico", encodeIco(drawZeltorIcon()));
    } catch (const std::exception& error) {
        std::cerr << "zeltor-artgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
