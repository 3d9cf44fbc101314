// Writes a generated statistics page of about the given size in characters to a file, as
// UTF-8: the large page that bench/measure_table.sh serves to quorvane-check and to curl.
//
//   make_statistics_page FILE CHARS
#include "statistics_page.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE CHARS\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray page = StatisticsPage(qsizetype(std::atoll(argv[2]))).toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(page) != page.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
