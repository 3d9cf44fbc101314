#include "ui/desktop/shell_open.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

bool ShellOpen(const QString& document, int showMode)
{
    // The desktop's openers take no window mode.
    Q_UNUSED(showMode);
    return QDesktopServices::openUrl(DocumentUrl(document));
}

bool ShellOpenWatched(const QString& document, std::function<void()> failed)
{
    // Qt's own choice on these platforms is xdg-open wherever it is found, but it only starts
    // it and never learns whether it found a program; elsewhere the desktop answers at once.
    const QString platform = QGuiApplication::platformName();
    const QString opener = platform == QLatin1String("xcb") || platform.startsWith(u"wayland")
        ? QStandardPaths::findExecutable(QStringLiteral("xdg-open"))
        : QString();
    if (opener.isEmpty())
        return ShellOpen(document, 0);

    // Without a parent, so that the program's end does not kill an opener that stays with the
    // program it started; it goes when it has ended.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({DocumentUrl(document).toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
        [process, failed](int exitCode, QProcess::ExitStatus status) {
            if (status != QProcess::NormalExit || exitCode != 0)
                failed();
            process->deleteLater();
        });
    QObject::connect(process, &QProcess::errorOccurred, process,
        [process, failed](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            failed();
            process->deleteLater();
        });
    process->start();
    return true;
}
