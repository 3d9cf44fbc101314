// A keyring that never answers: owns the Secret Service's name on the session bus and takes
// every call without replying, so a client waits until its own time-out. Runs until killed.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVirtualObject>

#include <cstdio>

namespace {

class Swallow : public QDBusVirtualObject
{
public:
    QString introspect(const QString&) const override { return {}; }
    // Taken as handled, and no reply is ever sent.
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Swallow swallow;
    if (!bus.registerVirtualObject(QStringLiteral("/"), &swallow, QDBusConnection::SubPath)
        || !bus.registerService(QStringLiteral("org.freedesktop.secrets"))) {
        std::fprintf(stderr, "silent_secret_service: cannot take the name on the session bus\n");
        return 1;
    }
    return app.exec();
}
