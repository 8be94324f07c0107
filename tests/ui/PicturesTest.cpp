/*
 * Checks picture loading at two levels: the built-in set is loaded directly and measured, then the
 * whole program is run on a folder of pictures with one spoiled. Each of the 18 runs, six pictures
 * by three faults, copies the full set into a new temporary folder, so faults never add up and the
 * spoiled picture is the only one that can be blamed.
 */
#include "qt/SpritePictures.h"
#include "qt/ZeltorProgram.h"
#include "qt/ZeltorWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace zeltor::test {
namespace {

const char* const kPictures[] = {"starfield.bmp", "ship.bmp",     "enemy.bmp",
                                 "shipbom.bmp",   "enemybom.bmp", "beem.bmp"};

// Counts hidden windows too, since topLevelWidgets lists widgets whether or not they are shown.
int zeltorWindows() {
    int count = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<const ZeltorWindow*>(widget) != nullptr;
    return count;
}

// The program's own pictures all load, at their stored sizes.
TEST(UiPictures, BuiltInPicturesLoad) {
    // A picture that failed to load would be a null image of size 0 x 0, so the size checks catch
    // that as well.
    const SpritePictures pictures = SpritePictures::builtIn();
    EXPECT_EQ(pictures.starfield.size(), QSize(409, 408));
    for (const QImage* sprite :
         {&pictures.ship, &pictures.enemy, &pictures.shipBom, &pictures.enemyBom})
        EXPECT_EQ(sprite->size(), QSize(41, 51));
    EXPECT_EQ(pictures.beem.size(), QSize(5, 11));
}

// A picture that is missing, cut short or no picture at all stops the program before its
// window opens: standard error names the picture and the exit status is 1.
TEST(UiPictures, PictureThatCannotBeLoadedEndsTheProgramWithStatusOne) {
    enum class Fault { Missing, Truncated, NotAPicture };
    for (const char* broken : kPictures) {
        for (const Fault fault : {Fault::Missing, Fault::Truncated, Fault::NotAPicture}) {
            SCOPED_TRACE(std::string(broken) + ", fault " + std::to_string(int(fault)));
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            for (const char* name : kPictures)
                ASSERT_TRUE(QFile::copy(SpritePictures::kBuiltInFolder + QLatin1String(name),
                                        folder.filePath(QLatin1String(name))));
            QFile file(folder.filePath(QLatin1String(broken)));
            // The copy takes over the source's permissions, and Qt resources are read-only;
            // without the owner's write permission, resize and open would fail.
            file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
            switch (fault) {
            case Fault::Missing:
                ASSERT_TRUE(file.remove());
                break;
            case Fault::Truncated:
                ASSERT_TRUE(file.resize(100)); // the headers, part of the palette, no pixels
                break;
            case Fault::NotAPicture:
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write("not a bitmap\n");
                file.close();
                break;
            }

            const int windowsBefore = zeltorWindows();
            testing::internal::CaptureStderr();
            // The folder needs its closing slash because picture names are appended to it
            // directly.
            const int status = runZeltor(folder.path() + QLatin1Char('/'));
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(status, 1);
            // The whole output is compared, so a second message or a different path fails too.
            EXPECT_EQ(said, "zeltor: cannot load the picture " +
                                folder.filePath(QLatin1String(broken)).toStdString() + "\n");
            EXPECT_EQ(zeltorWindows(), windowsBefore) << "a window was made";
        }
    }
}

} // namespace
} // namespace zeltor::test
