// Writes the program icon as PNG files, one per size, for the desktop's icon theme:
// quorvane_icon_tool <folder> <size>...
#include "ui/artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "Aufruf: quorvane_icon_tool <Ordner> <Größe>...\n");
        return 2;
    }
    const QString folder = arguments.at(1);
    QDir().mkpath(folder);
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        bool ok = false;
        const int size = arguments.at(i).toInt(&ok);
        const QString file = folder + QStringLiteral("/quorvane-%1.png").arg(size);
        if (!ok || size <= 0 || !ProgramIconImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "Symbol %s nicht schreibbar\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
