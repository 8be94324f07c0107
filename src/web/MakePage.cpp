// zeltor-make-page ASSETS INDEX.html PAGE: writes what the page knows of the window before its
// core arrives into the page's folder:
//   PAGE/index.html   INDEX.html with the window's stored description (designJson) in place of
//       @DESIGN@ and each picture's NAME=ADDRESS in place of @PICTURES@, both inside attributes, so
//       that the page builds the window and asks for the pictures while the core arrives;
//   PAGE/pictures/NAME.bmp   each picture read from ASSETS/NAME.bmp by its stored name and
//       run-length encoded: the files a browser fetches and decodes over http(s);
//   PAGE/zeltor-pictures.bmp.js   the same bytes, base64-encoded, as window.zeltorPictureFiles,
//       for a page opened from disk, where the browser fetches no file beside it.
// Built with the rest of the browser edition and run under node at build time.
#include "form/WindowDesign.h"
#include "web/DesignJson.h"
#include "web/Rle8Bitmap.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = bytes.size() - at;
        const std::uint32_t group = (std::uint32_t{bytes[at]} << 16) |
                                    (left > 1 ? std::uint32_t{bytes[at + 1]} << 8 : 0) |
                                    (left > 2 ? std::uint32_t{bytes[at + 2]} : 0);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

// `text` as it stands inside a double-quoted HTML attribute.
std::string attribute(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// `html` with its one `marker` replaced by `text`.
void fill(std::string& html, const std::string& marker, const std::string& text) {
    const std::size_t at = html.find(marker);
    if (at == std::string::npos) throw std::runtime_error("the page has no " + marker);
    html.replace(at, marker.size(), text);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: zeltor-make-page ASSETS INDEX.html PAGE\n", stderr);
        return 2;
    }
    try {
        const std::string assets = argv[1];
        const std::string page = argv[3];
        std::string addresses;
        std::string disk = "// The page's pictures for a page opened from disk, made at build "
                           "time.\nwindow.zeltorPictureFiles = {\n";
        for (const char* name : zeltor::design::kPictureNames) {
            const std::string address = std::string("pictures/") + name + ".bmp";
            const std::vector<std::uint8_t> rle =
                zeltor::web::rle8Bitmap(readFile(assets + "/" + name + ".bmp"));
            writeFile(page + "/" + address, std::string(rle.begin(), rle.end()));
            addresses += (addresses.empty() ? "" : " ") + std::string(name) + "=" + address;
            disk += "    \"" + address + "\": \"" + base64(rle) + "\",\n";
        }
        writeFile(page + "/zeltor-pictures.bmp.js", disk + "};\n");

        const std::vector<std::uint8_t> index = readFile(argv[2]);
        std::string html(index.begin(), index.end());
        fill(html, "@DESIGN@", attribute(zeltor::web::designJson()));
        fill(html, "@PICTURES@", attribute(addresses));
        writeFile(page + "/index.html", html);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zeltor-make-page: %s\n", error.what());
        return 1;
    }
    return 0;
}
