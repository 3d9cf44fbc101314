#pragma once

#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QDBusConnection;

// A desktop session of a test's own below `root`: a home, a bus started by dbus-run-session
// (one that can start nothing by itself) and what runs on it, a real gnome-keyring-daemon or
// a keyring that never answers. Until StartBus() the bus address points where nobody listens.
// Everything it started ends with it.
class KeyringSession
{
public:
    // The unlock password of the session's keyring.
    static const QString kUnlockPassword;

    // `base`: the environment the session's programs start from; display, desktop and bus
    // variables are taken out of it.
    explicit KeyringSession(
        const QString& root, QProcessEnvironment base = QProcessEnvironment::systemEnvironment());
    ~KeyringSession();
    KeyringSession(const KeyringSession&) = delete;
    KeyringSession& operator=(const KeyringSession&) = delete;

    bool StartBus();
    // gnome-keyring-daemon with its secrets component, unlocked with kUnlockPassword from its
    // standard input.
    bool StartKeyring();
    // A program that takes the Secret Service's name and never answers.
    bool StartSilentKeyring(const QString& program);
    bool LockKeyring();

    // The environment of a program in this session.
    QProcessEnvironment Environment() const { return m_env; }

    // A program's lines on standard output, or a failure text.
    QStringList Run(const QString& program, const QStringList& arguments, QString* failure);
    // secret-tool's output (standard output and error) and exit code.
    QPair<QString, int> SecretTool(const QStringList& arguments);
    // Whether the Secret Service holds an entry with these attributes in a locked collection.
    bool HasLockedEntry(const QString& user, const QString& server);

private:
    QString ConnectionName() const;
    QDBusConnection Bus();
    QProcess& StartService(const QString& program, const QStringList& arguments);
    bool WaitForName(const QString& name);

    QString m_root;
    QString m_address;
    QProcessEnvironment m_env;
    QProcess m_bus;
    std::vector<std::unique_ptr<QProcess>> m_services;
};

// Whether a program is on the PATH.
bool Installed(const char* program);
