#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The main window's stored description, the one both front ends build the window from: each
// control with its name, kind, place and size in twips (15 to a pixel), tab index, text and
// font; the play field's stacking order and the picture each sprite shows; the faces that stand
// in for the stored one; and how the notice's letters are cut from the font's coverage.
// Window controls are placed in the client area, sprites in the play field's inner area.
namespace zeltor::design {

struct Place {
    int left;
    int top;
    int width;
    int height;
};

enum class Kind { PictureBox, Label, TextBox, Button, Notice };

// The score font and the notice font are stored; a button has the window's default font.
enum class Font { None, Window, Score, Notice };

struct Control {
    const char* name;
    Kind kind;
    Place place;
    int tabIndex;
    // The caption, or a text box's text at creation.
    const char* text;
    Font font;
    // A label's text box, which takes the focus for it and is named by its caption.
    const char* buddy = nullptr;
};

struct Sprite {
    Place place;
    bool visible;
};

// Labels take no focus; the play field, the text boxes and the buttons take part in Tab.
constexpr bool takesFocus(Kind kind) {
    return kind == Kind::PictureBox || kind == Kind::TextBox || kind == Kind::Button;
}

// On the window the labels lie behind the text boxes, the buttons and the play field.
constexpr int windowLayer(Kind kind) {
    return kind == Kind::Label ? 0 : 1;
}

inline constexpr const char* kCaption = "Zeltor";
inline constexpr int kClientWidth = 7530;
inline constexpr int kClientHeight = 6720;

// The play field's sunken border, in pixels on each side.
inline constexpr int kPicture1BorderPixels = 2;

inline constexpr Control Picture1{"Picture1", Kind::PictureBox, {240, 120, 6135, 6135}, 0,
                                  "",         Font::None};
inline constexpr Control lblHiscore{"lblHiscore", Kind::Label, {6600, 360, 855, 615}, 2,
                                    "HIGH SCORE", Font::Score, "txtHiscore"};
inline constexpr Control txtHiscore{"txtHiscore", Kind::TextBox, {6600, 960, 855, 375}, 1,
                                    "0",          Font::Score};
inline constexpr Control lblScore{"lblScore",  Kind::Label, {6600, 1680, 855, 375}, 3, "SCORE",
                                  Font::Score, "txtScore"};
inline constexpr Control txtScore{"txtScore", Kind::TextBox, {6600, 2040, 855, 375},
                                  4,          "0",           Font::Score};
inline constexpr Control lblShipleft{"lblShipleft", Kind::Label, {6600, 3000, 855, 375}, 6,
                                     "LEFT",        Font::Score, "txtShipleft"};
inline constexpr Control txtShipleft{"txtShipleft", Kind::TextBox, {6600, 3360, 855, 375}, 5,
                                     "3",           Font::Score};
inline constexpr Control cmdStart{"cmdStart", Kind::Button, {6600, 5280, 855, 495},
                                  8,          "START",      Font::Window};
inline constexpr Control cmdClose{"cmdClose", Kind::Button, {6600, 6000, 855, 495},
                                  9,          "CLOSE",      Font::Window};

// The controls on the window, in their stored order.
inline constexpr std::array<const Control*, 9> kWindowControls{
    &Picture1,    &lblHiscore,  &txtHiscore, &lblScore, &txtScore,
    &lblShipleft, &txtShipleft, &cmdStart,   &cmdClose};

inline constexpr Sprite imgShip{{2760, 5040, 615, 765}, true};
inline constexpr Sprite imgBeem{{3120, 4560, 75, 165}, false};
inline constexpr std::array<Sprite, 5> imgEnemy{{
    {{720, 360, 615, 765}, true},
    {{3240, 360, 615, 765}, true},
    {{1920, 360, 615, 765}, true},
    {{4200, 1320, 615, 765}, true},
    {{840, 1440, 615, 765}, true},
}};
inline constexpr Sprite imgEnemyBom{{2160, 1440, 615, 765}, true};
inline constexpr Sprite imgShipBom{{3840, 5040, 615, 765}, true};
inline constexpr Control lblGameover{"lblGameover", Kind::Notice, {1200, 2520, 4215, 975}, 7,
                                     "GAME OVER",   Font::Notice};

// The pictures built into the program, each stored as NAME.bmp among the assets.
enum class Picture { Starfield, Ship, Enemy, ShipBom, EnemyBom, Beem };
inline constexpr std::array<const char*, 6> kPictureNames{"starfield", "ship",     "enemy",
                                                          "shipbom",   "enemybom", "beem"};
constexpr const char* pictureName(Picture picture) {
    return kPictureNames[static_cast<std::size_t>(picture)];
}

// What the play field shows over its starfield, back to front: where two overlap, the later
// one is drawn over the other. Each image shows its picture; the notice, `lblGameover`, none
// but its caption.
struct Layer {
    const char* name;
    std::optional<Picture> picture;
};
inline constexpr std::array<Layer, 10> kPlayFieldLayers{{
    {"imgShip", Picture::Ship},
    {"imgBeem", Picture::Beem},
    {"imgEnemy(0)", Picture::Enemy},
    {"imgEnemy(1)", Picture::Enemy},
    {"imgEnemy(2)", Picture::Enemy},
    {"imgEnemy(3)", Picture::Enemy},
    {"imgEnemy(4)", Picture::Enemy},
    {"lblGameover", std::nullopt},
    {"imgEnemyBom", Picture::EnemyBom},
    {"imgShipBom", Picture::ShipBom},
}};

// Fonts of the score column and of the "GAME OVER" notice.
inline constexpr const char* kScoreFontFamily = "ＭＳ Ｐゴシック";
inline constexpr int kScoreFontPoints = 12;
inline constexpr int kScoreFontWeight = 700;
inline constexpr int kNoticeFontPoints = 36;
inline constexpr int kNoticeFontWeight = 400;

// The stored face under both of its names, then the faces that stand in for it, in the order in
// which they keep to the stored control sizes: the Japanese proportional gothics, whose Latin
// letters are as narrow as the stored face's, then the faces with Arial's metrics, in which
// "SCORE" still fits its label on one line, and DejaVu Sans, wider still, last. Any sans face
// comes after them.
inline constexpr std::array<const char*, 10> kFontFamilies{
    kScoreFontFamily, "MS PGothic",      "IPAPGothic", "IPA Pゴシック", "VL PGothic",
    "TakaoPGothic",   "Liberation Sans", "Arimo",      "Arial",         "DejaVu Sans"};
inline constexpr std::size_t kStoredFaceNames = 2;

constexpr bool isStoredFace(std::string_view family) {
    for (std::size_t i = 0; i < kStoredFaceNames; ++i)
        if (family == kFontFamilies[i]) return true;
    return false;
}

// The notice's letters are flat red: a device pixel is a letter's where the font covers at
// least half of it (alpha 128 of 255), else the play field shows through. The font engine may
// smooth large letters whatever the font asks, so its coverage is cut here.
inline constexpr int kNoticeInkAlpha = 128;
constexpr bool isNoticeInk(int alpha) {
    return alpha >= kNoticeInkAlpha;
}

} // namespace zeltor::design
