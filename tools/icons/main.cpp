// zeltor-icons: renders the program's icon file into the PNGs of a freedesktop icon theme,
//   zeltor-icons ICON.ico OUTPUT-DIR NAME  ->  OUTPUT-DIR/<n>x<n>/apps/NAME.png
// The 16- and 32-pixel images come straight from the icon; the larger ones repeat the pixels of
// the 32-pixel image so that menus with big icons still show the pixel art crisply.
#include "IconImages.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdio>

namespace {

struct Rendering {
    int side;
    int from; // the icon image it is made of
};

constexpr std::array kRenderings{Rendering{16, 16}, Rendering{32, 32}, Rendering{64, 32},
                                 Rendering{128, 32}};

int fail(const QString& message) {
    std::fprintf(stderr, "zeltor-icons: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) return fail("usage: zeltor-icons ICON.ico OUTPUT-DIR NAME");
    const QString& icoPath = args.at(1);
    const QDir output(args.at(2));
    const QString& name = args.at(3);

    const IconImages icon(icoPath);
    if (icon.empty()) return fail(icoPath + ": no icon images could be read");

    for (const Rendering& rendering : kRenderings) {
        const QImage source = icon.richest(rendering.from);
        if (source.isNull()) {
            return fail(icoPath + QString(": has no %1x%1 image").arg(rendering.from));
        }
        const QString size = QString("%1x%1").arg(rendering.side);
        const QString folder = size + "/apps";
        if (!output.mkpath(folder)) return fail("cannot create " + output.filePath(folder));
        const QString file = output.filePath(folder + "/" + name + ".png");
        if (!IconImages::enlarged(source, rendering.side).save(file, "PNG")) {
            return fail("cannot write " + file);
        }
    }
    return 0;
}
