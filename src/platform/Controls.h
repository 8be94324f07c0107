#pragma once

#include <cmath>
#include <string>

namespace zeltor {

// Places and sizes are in twips, 15 to a pixel.
inline constexpr int kTwipsPerPixel = 15;

// Every stored place is a whole number of pixels; a sprite's single-precision position snaps
// to the pixel at its left or top, so a sprite never straddles two pixels.
inline int twipsToPixels(float twips) {
    return static_cast<int>(std::floor(twips / static_cast<float>(kTwipsPerPixel)));
}

// A lightweight picture control inside the play field. Its position is single-precision twips
// from the top-left of the play field's inner area; it reads back exactly what was last written,
// also while hidden. Its size is that of its picture and never changes.
class Image {
public:
    Image(float left, float top, int width, int height, bool visible)
        : Left(left), Top(top), Visible(visible), width_(width), height_(height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

    float Left;
    float Top;
    bool Visible;

private:
    int width_;
    int height_;
};

struct Label {
    std::string Caption;
    bool Visible = true;
};

// A single-line text box. The window locks it against typing: only the rules write its text.
struct TextBox {
    std::string Text;
};

struct CommandButton {
    std::string Caption;
};

} // namespace zeltor
