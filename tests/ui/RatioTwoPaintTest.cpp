#include "PaintedForm.h"

#include "qt/PlayField.h"
#include "qt/SpritePictures.h"

#include <QSet>

#include <gtest/gtest.h>

namespace zeltor::test {
namespace {

constexpr int kRatio = 2;
constexpr int kBorder = 2;
constexpr int kInner = 405;
const QRgb kRed = qRgb(255, 0, 0);

// The play field on a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2), grabbed in the
// device's pixels.
class UiRatioTwoPaint : public ::testing::Test {
protected:
    void SetUp() override {
        field.resize(409, 409);
        ASSERT_EQ(field.devicePixelRatio(), kRatio) << "run with QT_SCALE_FACTOR=2";
    }

    QImage grab() {
        QImage shot = field.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shot.size(), QSize(409 * kRatio, 409 * kRatio));
        return shot;
    }

    PaintedForm painted;
    PlayField field{painted.form, nullptr};
};

QSet<QRgb> coloursOf(const QImage& picture) {
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    return colours;
}

// With "GAME OVER" over the stars and an enemy, the inner area holds only the pictures' flat
// colours and the notice's pure red: no letter has a blended edge.
TEST_F(UiRatioTwoPaint, GameoverIsPureRedOverFlatPictures) {
    ZeltorForm& form = painted.form;
    form.lblGameover.Visible = true;
    form.imgEnemy(4).Left = 1500; // behind the "G"
    form.imgEnemy(4).Top = 2550;
    form.imgEnemy(4).Visible = true;
    form.imgShip.Visible = true;

    const SpritePictures pictures = SpritePictures::builtIn();
    QSet<QRgb> flat = coloursOf(pictures.starfield);
    for (const QImage* sprite :
         {&pictures.ship, &pictures.enemy, &pictures.shipBom, &pictures.enemyBom, &pictures.beem})
        flat.unite(coloursOf(*sprite));
    flat.insert(kRed);

    const QImage shot = grab();
    int red = 0;
    int other = 0;
    for (int y = kBorder * kRatio; y < (kBorder + kInner) * kRatio; ++y)
        for (int x = kBorder * kRatio; x < (kBorder + kInner) * kRatio; ++x) {
            const QRgb seen = shot.pixel(x, y);
            red += seen == kRed;
            if (!flat.contains(seen)) {
                if (other++ < 5)
                    ADD_FAILURE() << "colour #" << std::hex << (seen & 0xffffff) << std::dec
                                  << " at device pixel " << x << ", " << y;
            }
        }
    EXPECT_EQ(other, 0) << "pixels in no picture's colour";
    EXPECT_GT(red, 4 * 1000) << "nine letters, 36 points high, at twice the size";
}

} // namespace
} // namespace zeltor::test
