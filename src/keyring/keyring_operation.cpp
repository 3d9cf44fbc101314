/*
 * Wraps one keyring call so that it answers once. A single-shot timer answers if the keyring does
 * not, the first answer stops the timer and schedules the object's deletion, and later answers are
 * dropped.
 */
#include "keyring/keyring_operation.h"

KeyringOperation::KeyringOperation(QObject* owner, QObject* context, Keyring::Reply reply)
    : QObject(owner)
    , m_context(context)
    , m_reply(std::move(reply))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A write the keyring already confirmed counts as done even when its own answer never
        // arrives.
        Answer(m_writeConfirmed ? KeyringAnswer::Done()
                                : KeyringAnswer::Unavailable(KeyringTrouble::Timeout));
    });
    m_timer.start(kKeyringTimeoutMs);
}

void KeyringOperation::Answer(const KeyringAnswer& answer)
{
    if (m_answered)
        return;
    m_answered = true;
    m_timer.stop();
    // The reply may end the keyring that owns this object: nothing of it is touched after.
    const Keyring::Reply reply = std::move(m_reply);
    // Copied to a local before deleteLater, which only defers the deletion to the event loop, so
    // the check below needs nothing of this object.
    const QPointer<QObject> context = m_context;
    deleteLater();
    if (context)
        reply(answer);
}

void KeyringOperation::AnswerLater(const KeyringAnswer& answer)
{
    // The zero-delay timer is tied to this object and does not fire once it is deleted.
    QTimer::singleShot(0, this, [this, answer] { Answer(answer); });
}
