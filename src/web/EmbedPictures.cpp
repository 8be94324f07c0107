// zeltor-embed-pictures ASSETS OUTPUT.cpp: writes the source of web::kPictureFiles, the
// program's pictures as the page receives them from the core, each read from ASSETS/NAME.bmp by
// its stored name and run-length encoded. Built with the rest of the browser edition and run
// under node at build time.
#include "form/WindowDesign.h"
#include "web/Rle8Bitmap.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zeltor-embed-pictures ASSETS OUTPUT.cpp\n";
        return 2;
    }
    try {
        std::string source = "// Made at build time by zeltor-embed-pictures from the program's "
                             "pictures.\n#include \"web/WebPictures.h\"\n\nnamespace "
                             "zeltor::web {\n\nnamespace {\n";
        std::string list;
        for (std::size_t i = 0; i < zeltor::design::kPictureNames.size(); ++i) {
            const std::string path =
                std::string(argv[1]) + "/" + zeltor::design::kPictureNames[i] + ".bmp";
            std::ifstream in(path, std::ios::binary);
            if (!in) throw std::runtime_error("cannot read " + path);
            const std::vector<std::uint8_t> bmp{std::istreambuf_iterator<char>(in), {}};
            const std::vector<std::uint8_t> rle = zeltor::web::rle8Bitmap(bmp);
            source += "const unsigned char k" + std::to_string(i) + "[] = {";
            for (std::size_t at = 0; at < rle.size(); ++at)
                source += (at % 24 == 0 ? "\n" : "") + std::to_string(rle[at]) + ",";
            source += "\n};\n";
            list += "    std::span<const unsigned char>(k" + std::to_string(i) + "),\n";
        }
        source += "\n} // namespace\n\nconst std::array<std::span<const unsigned char>, " +
                  std::to_string(zeltor::design::kPictureNames.size()) + "> kPictureFiles{\n" +
                  list + "};\n\n} // namespace zeltor::web\n";
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << source;
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "zeltor-embed-pictures: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
