/*
 * Answers every keyring call with the one stored answer, never from inside the call. A zero-time
 * single-shot timer on `context` delivers it from the event loop, and the reply never runs if
 * `context` is destroyed first.
 */
#include "keyring/unavailable_keyring.h"

#include <QTimer>

UnavailableKeyring::UnavailableKeyring(KeyringAnswer answer)
    : m_answer(std::move(answer))
{ }

void UnavailableKeyring::Read(const KeyringItem&, QObject* context, Reply reply)
{
    AnswerLater(context, std::move(reply));
}

void UnavailableKeyring::Write(const KeyringItem&, const QString&, QObject* context, Reply reply)
{
    AnswerLater(context, std::move(reply));
}

void UnavailableKeyring::Remove(const KeyringItem&, QObject* context, Reply reply)
{
    AnswerLater(context, std::move(reply));
}

void UnavailableKeyring::AnswerLater(QObject* context, Reply reply) const
{
    // The lambda captures a copy of m_answer, so the reply does not need this keyring to still
    // exist when the timer fires.
    QTimer::singleShot(
        0, context, [reply = std::move(reply), answer = m_answer] { reply(answer); });
}
