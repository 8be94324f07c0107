#pragma once

#include <array>

// The main window's stored description: where each control stands and how large it is, in
// twips (15 to a pixel), its tab index, and the initial place and visibility of every sprite.
// Window controls are placed in the client area, sprites in the play field's inner area.
namespace zeltor::design {

struct Place {
    int left;
    int top;
    int width;
    int height;
};

struct Control {
    Place place;
    int tabIndex;
};

struct Sprite {
    Place place;
    bool visible;
};

inline constexpr const char* kCaption = "Zeltor";
inline constexpr int kClientWidth = 7530;
inline constexpr int kClientHeight = 6720;

// The play field's sunken border, in pixels on each side.
inline constexpr int kPicture1BorderPixels = 2;

inline constexpr Control Picture1{{240, 120, 6135, 6135}, 0};
inline constexpr Control lblHiscore{{6600, 360, 855, 615}, 2};
inline constexpr Control txtHiscore{{6600, 960, 855, 375}, 1};
inline constexpr Control lblScore{{6600, 1680, 855, 375}, 3};
inline constexpr Control txtScore{{6600, 2040, 855, 375}, 4};
inline constexpr Control lblShipleft{{6600, 3000, 855, 375}, 6};
inline constexpr Control txtShipleft{{6600, 3360, 855, 375}, 5};
inline constexpr Control cmdStart{{6600, 5280, 855, 495}, 8};
inline constexpr Control cmdClose{{6600, 6000, 855, 495}, 9};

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
inline constexpr Control lblGameover{{1200, 2520, 4215, 975}, 7};

// Fonts of the score column and of the "GAME OVER" notice.
inline constexpr const char* kScoreFontFamily = "ＭＳ Ｐゴシック";
inline constexpr int kScoreFontPoints = 12;
inline constexpr int kScoreFontWeight = 700;
inline constexpr int kNoticeFontPoints = 36;
inline constexpr int kNoticeFontWeight = 400;

} // namespace zeltor::design
