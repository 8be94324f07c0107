#include "qt/ZeltorProgram.h"

#include "qt/SpritePictures.h"
#include "qt/ZeltorWindow.h"

#include <QApplication>

#include <iostream>
#include <optional>
#include <utility>

namespace zeltor {

int runZeltor(const QString& pictureFolder) {
    std::optional<SpritePictures> pictures;
    try {
        pictures = SpritePictures::load(pictureFolder);
    } catch (const MissingPicture& missing) {
        std::cerr << "zeltor: " << missing.what() << '\n';
        return 1;
    }
    ZeltorWindow window(RandomSource::fromEntropy(), std::move(*pictures));
    window.show();
    return QApplication::exec();
}

} // namespace zeltor
