#include "app/info_switches.h"

#include "core/program/command_line_info.h"
#include "platform/console_output.h"

#include <QStringList>

#include <cstdio>

std::optional<int> AnswerInfoSwitches(int argc, char** argv)
{
    // No application object yet: the switches are plain ASCII, and a QApplication would want
    // a display before we could answer.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QString text;
    switch (InfoRequestOf(arguments)) {
    case InfoRequest::None:
        return std::nullopt;
    case InfoRequest::Help:
        text = UsageText();
        break;
    case InfoRequest::Version:
        text = VersionText();
        break;
    }
    UseParentConsole();
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
