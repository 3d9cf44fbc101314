#pragma once

#include "keyring/keyring.h"

// A keyring that is never available: every call answers `answer` (Unavailable, with its
// trouble) from the event loop, as a real keyring answers.
class UnavailableKeyring final : public Keyring
{
public:
    explicit UnavailableKeyring(KeyringAnswer answer);

    void Read(const KeyringItem& item, QObject* context, Reply reply) override;
    void Write(
        const KeyringItem& item, const QString& password, QObject* context, Reply reply) override;
    void Remove(const KeyringItem& item, QObject* context, Reply reply) override;

private:
    void AnswerLater(QObject* context, Reply reply) const;

    KeyringAnswer m_answer;
};
