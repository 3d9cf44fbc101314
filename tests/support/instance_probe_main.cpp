// Helper of test_single_instance, run as another user. "claim <name>": a start of the
// program; prints "running" (and "shown" for each request to show the window) or, when
// another copy runs, "handed" or "silent". "squat <name>": someone else's process that takes
// the lock and listens under the name, open to everyone; prints "ready" and "got:<bytes>" for
// whatever it receives.
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <cstdio>

namespace {

void Say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    const QString& name = args[2];
    if (args[1] == QLatin1String("claim")) {
        SingleInstance instance(name);
        if (!instance.Claim()) {
            Say(instance.HandOver() ? "handed" : "silent");
            return 0;
        }
        QObject::connect(&instance, &SingleInstance::ShowRequested, [] { Say("shown"); });
        Say("running");
        return app.exec();
    }
    if (args[1] == QLatin1String("squat")) {
        QLockFile lock(name + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        QLocalServer server;
        server.setSocketOptions(QLocalServer::WorldAccessOption);
        if (!lock.tryLock() || !server.listen(name))
            return 3;
        QObject::connect(&server, &QLocalServer::newConnection, [&server] {
            while (QLocalSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead,
                    [socket] { Say("got:" + socket->readAll()); });
            }
        });
        Say("ready");
        return app.exec();
    }
    return 2;
}
