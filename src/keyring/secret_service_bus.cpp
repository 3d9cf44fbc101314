/*
 * Talks to the session bus directly, beside QtKeychain. Every request goes through Call, which
 * sends the message asynchronously with the keyring time-out and hands the pending reply to a
 * callback tied to `context`. FindKeyringService asks the bus daemon first for running names, then
 * for names it can start. FindLockedEntry and LabelEntry both start with SearchEntry, which asks
 * the Secret Service for the items that match QtKeychain's attributes and splits the result into
 * unlocked and locked paths. A failed search counts as no entry at all.
 */
#include "keyring/secret_service_bus.h"

#include "core/password/keyring_answer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <algorithm>

namespace {

using StringMap = QMap<QString, QString>;

const QString kBusName = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kSecretsName = QStringLiteral("org.freedesktop.secrets");
const QString kSecretsPath = QStringLiteral("/org/freedesktop/secrets");

// The Secret Service, and KWallet, which QtKeychain speaks to directly on a KDE desktop.
bool IsKeyringName(const QString& name)
{
    return name == kSecretsName || name == QLatin1String("org.kde.kwalletd5")
        || name == QLatin1String("org.kde.kwalletd6");
}

// The attributes QtKeychain gives an entry on the Secret Service (its schema org.qt.keychain):
// the key as "user", the service name as "server".
StringMap EntryAttributes(const KeyringItem& item)
{
    return {{QStringLiteral("user"), item.Key()}, {QStringLiteral("server"), KeyringService()}};
}

// The watcher is a child of `context`, and so is the connection. If `context` is destroyed before
// the reply arrives, the watcher goes with it and `done` never runs.
void Call(const QDBusMessage& message, QObject* context,
    std::function<void(const QDBusPendingCall&)> done)
{
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(message, kKeyringTimeoutMs), context);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
            done(*watcher);
            // It is deleted later, not at once, because the watcher's own finished signal is still
            // being delivered.
            watcher->deleteLater();
        });
}

// A bus error counts as no keyring name. A failed ListNames therefore falls through to the list of
// startable names, and a failed second ask answers not found.
bool AnyKeyringName(const QDBusPendingCall& call)
{
    const QDBusPendingReply<QStringList> reply(call);
    if (reply.isError())
        return false;
    const QStringList names = reply.value();
    return std::any_of(names.cbegin(), names.cend(), IsKeyringName);
}

// The entry's paths in unlocked and in locked collections.
void SearchEntry(const KeyringItem& item, QObject* context,
    std::function<void(
        const QList<QDBusObjectPath>& unlocked, const QList<QDBusObjectPath>& locked)>
        done)
{
    // Registers the string map's D-Bus type before it is marshalled as the attribute dictionary
    // that SearchItems takes.
    qDBusRegisterMetaType<StringMap>();
    QDBusMessage search = QDBusMessage::createMethodCall(kSecretsName, kSecretsPath,
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(EntryAttributes(item));
    Call(search, context, [done = std::move(done)](const QDBusPendingCall& call) {
        // SearchItems answers with two lists of object paths, the unlocked ones first. On an error
        // both lists are empty, which callers read as no entry.
        const QDBusPendingReply<QList<QDBusObjectPath>, QList<QDBusObjectPath>> reply(call);
        if (reply.isError())
            done({}, {});
        else
            done(reply.argumentAt<0>(), reply.argumentAt<1>());
    });
}

} // namespace

bool SessionBusConnected()
{
    return QDBusConnection::sessionBus().isConnected();
}

void FindKeyringService(QObject* context, std::function<void(bool found)> done)
{
    // `ask` builds a call to the bus daemon itself, whose service name also serves as its
    // interface name.
    const auto ask = [](const QString& method) {
        return QDBusMessage::createMethodCall(kBusName, kBusPath, kBusName, method);
    };
    Call(ask(QStringLiteral("ListNames")), context,
        [context, ask, done = std::move(done)](const QDBusPendingCall& running) {
            if (AnyKeyringName(running)) {
                done(true);
                return;
            }
            // Not running yet, but the bus may start it on the first call.
            Call(ask(QStringLiteral("ListActivatableNames")), context,
                [done](const QDBusPendingCall& startable) { done(AnyKeyringName(startable)); });
        });
}

void FindLockedEntry(
    const KeyringItem& item, QObject* context, std::function<void(bool locked)> done)
{
    // An entry that is found only unlocked, or not found at all, gives false.
    SearchEntry(item, context,
        [done = std::move(done)](const QList<QDBusObjectPath>&,
            const QList<QDBusObjectPath>& locked) { done(!locked.isEmpty()); });
}

void LabelEntry(const KeyringItem& item, QObject* context, std::function<void()> done)
{
    const QString label = item.Label();
    SearchEntry(item, context,
        [context, label, done = std::move(done)](
            const QList<QDBusObjectPath>& unlocked, const QList<QDBusObjectPath>&) {
            // One entry per key: QtKeychain replaces an entry with the same attributes.
            if (unlocked.isEmpty()) {
                done();
                return;
            }
            // Only the first unlocked path is labelled. An entry that is only locked, or a failed
            // search, leaves the label as it is and finishes at once.
            QDBusMessage set = QDBusMessage::createMethodCall(kSecretsName, unlocked.first().path(),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
            // Properties.Set takes the interface name, the property name and the new value wrapped
            // as a variant.
            set << QStringLiteral("org.freedesktop.Secret.Item") << QStringLiteral("Label")
                << QVariant::fromValue(QDBusVariant(label));
            // The reply is ignored, so a refused label still ends in `done`.
            Call(set, context, [done](const QDBusPendingCall&) { done(); });
        });
}
