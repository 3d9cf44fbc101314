#pragma once

#include "keyring/keyring.h"

#include <QMap>
#include <QStringList>
#include <QTimer>

#include <optional>

// A keyring in memory: entries by key, a trouble that makes it unavailable, and a record of
// the calls ("write kunde@www.example.org"). Answers from the event loop, as the real one does,
// after delayMs (a keyring that takes its time; the real one answers within 2 s).
class FakeKeyring : public Keyring
{
public:
    QMap<QString, QString> entries;
    std::optional<KeyringTrouble> trouble;
    QStringList calls;
    int delayMs = 0;
    // Runs when a write arrives, before the keyring holds it.
    std::function<void()> onWrite;

    void Read(const KeyringItem& item, QObject* context, Reply reply) override
    {
        calls << QStringLiteral("read ") + item.Key();
        KeyringAnswer answer = entries.contains(item.Key())
            ? KeyringAnswer::Found(entries.value(item.Key()))
            : KeyringAnswer::NotFound();
        Answer(context, std::move(reply), answer);
    }
    void Write(
        const KeyringItem& item, const QString& password, QObject* context, Reply reply) override
    {
        calls << QStringLiteral("write ") + item.Key();
        if (onWrite)
            onWrite();
        if (!trouble)
            entries.insert(item.Key(), password);
        Answer(context, std::move(reply), KeyringAnswer::Done());
    }
    void Remove(const KeyringItem& item, QObject* context, Reply reply) override
    {
        calls << QStringLiteral("remove ") + item.Key();
        if (!trouble)
            entries.remove(item.Key());
        Answer(context, std::move(reply), KeyringAnswer::Done());
    }

private:
    void Answer(QObject* context, Reply reply, const KeyringAnswer& answer)
    {
        const KeyringAnswer given = trouble ? KeyringAnswer::Unavailable(*trouble) : answer;
        QTimer::singleShot(delayMs, context, [reply = std::move(reply), given] { reply(given); });
    }
};

// A session without a keyring: the password stays in the INI, as it always did.
inline FakeKeyring NoKeyring()
{
    FakeKeyring keyring;
    keyring.trouble = KeyringTrouble::NoSessionBus;
    return keyring;
}
