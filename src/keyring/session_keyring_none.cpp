#include "keyring/keyring.h"

#include <QTimer>

namespace {

// A build without QtKeychain: the password stays in the INI file, as it always did.
class NoKeyring : public Keyring
{
public:
    void Read(const KeyringItem&, QObject* context, Reply reply) override
    {
        Unavailable(context, std::move(reply));
    }
    void Write(const KeyringItem&, const QString&, QObject* context, Reply reply) override
    {
        Unavailable(context, std::move(reply));
    }
    void Remove(const KeyringItem&, QObject* context, Reply reply) override
    {
        Unavailable(context, std::move(reply));
    }

private:
    static void Unavailable(QObject* context, Reply reply)
    {
        QTimer::singleShot(0, context, [reply = std::move(reply)] {
            reply(KeyringAnswer::Unavailable(KeyringTrouble::NotBuiltIn));
        });
    }
};

} // namespace

std::unique_ptr<Keyring> MakeSessionKeyring()
{
    return std::make_unique<NoKeyring>();
}
