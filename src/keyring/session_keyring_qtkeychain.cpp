#include "keyring/keyring.h"
#include "keyring/keyring_operation.h"
#include "keyring/secret_service_bus.h"

#include <qt6keychain/keychain.h>

namespace {

KeyringAnswer Failure(QKeychain::Error error, const QString& text)
{
    switch (error) {
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        return KeyringAnswer::Unavailable(KeyringTrouble::UnlockRefused);
    case QKeychain::NoBackendAvailable:
        return KeyringAnswer::Unavailable(KeyringTrouble::NoService);
    default:
        return KeyringAnswer::Unavailable(KeyringTrouble::Failed, text);
    }
}

// A job belongs to QtKeychain until it finishes (its Secret Service calls keep a pointer to
// it), so it has no parent and deletes itself; only the connection to the operation ends early.
template <typename JobType> JobType* NewJob(const KeyringItem& item)
{
    auto* job = new JobType(KeyringService());
    job->setKey(item.Key());
    job->setAutoDelete(true);
    // Never the plain-text settings file QtKeychain could fall back to.
    job->setInsecureFallback(false);
    return job;
}

class SessionKeyring : public QObject, public Keyring
{
public:
    void Read(const KeyringItem& item, QObject* context, Reply reply) override
    {
        auto* operation = new KeyringOperation(this, context, std::move(reply));
        Begin(operation, [operation, item] {
            auto* job = NewJob<QKeychain::ReadPasswordJob>(item);
            connect(job, &QKeychain::Job::finished, operation, [operation, item, job] {
                if (job->error() == QKeychain::NoError)
                    operation->Answer(KeyringAnswer::Found(job->textData()));
                else if (job->error() == QKeychain::EntryNotFound)
                    AnswerMissing(operation, item, KeyringAnswer::NotFound());
                else
                    operation->Answer(Failure(job->error(), job->errorString()));
            });
            job->start();
        });
    }

    void Write(
        const KeyringItem& item, const QString& password, QObject* context, Reply reply) override
    {
        auto* operation = new KeyringOperation(this, context, std::move(reply));
        Begin(operation, [operation, item, password] {
            auto* job = NewJob<QKeychain::WritePasswordJob>(item);
            job->setTextData(password);
            connect(job, &QKeychain::Job::finished, operation, [operation, item, job] {
                if (job->error() != QKeychain::NoError) {
                    operation->Answer(Failure(job->error(), job->errorString()));
                    return;
                }
                operation->ConfirmWrite();
                // Every write names the entry after the service again.
                LabelEntry(
                    item, operation, [operation] { operation->Answer(KeyringAnswer::Done()); });
            });
            job->start();
        });
    }

    void Remove(const KeyringItem& item, QObject* context, Reply reply) override
    {
        auto* operation = new KeyringOperation(this, context, std::move(reply));
        Begin(operation, [operation, item] {
            auto* job = NewJob<QKeychain::DeletePasswordJob>(item);
            connect(job, &QKeychain::Job::finished, operation, [operation, item, job] {
                if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
                    AnswerMissing(operation, item, KeyringAnswer::Done());
                else
                    operation->Answer(Failure(job->error(), job->errorString()));
            });
            job->start();
        });
    }

private:
    // QtKeychain is asked only where a keyring can answer, so that its absence has a reason.
    static void Begin(KeyringOperation* operation, std::function<void()> start)
    {
        if (!SessionBusConnected()) {
            operation->AnswerLater(KeyringAnswer::Unavailable(KeyringTrouble::NoSessionBus));
            return;
        }
        FindKeyringService(operation, [operation, start = std::move(start)](bool found) {
            if (found)
                start();
            else
                operation->Answer(KeyringAnswer::Unavailable(KeyringTrouble::NoService));
        });
    }

    // A locked entry that could not be unlocked looks missing to QtKeychain: it is there, only
    // out of reach, and must not be taken for gone.
    static void AnswerMissing(
        KeyringOperation* operation, const KeyringItem& item, const KeyringAnswer& missing)
    {
        FindLockedEntry(item, operation, [operation, missing](bool locked) {
            operation->Answer(
                locked ? KeyringAnswer::Unavailable(KeyringTrouble::UnlockRefused) : missing);
        });
    }
};

} // namespace

std::unique_ptr<Keyring> MakeSessionKeyring()
{
    return std::make_unique<SessionKeyring>();
}
