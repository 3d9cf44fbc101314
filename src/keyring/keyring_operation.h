#pragma once

#include "keyring/keyring.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

// One call to the keyring: answers once, at the latest when kKeyringTimeoutMs have passed, and
// then deletes itself. Whatever the call started is tied to this object as its context, so a
// late result finds nobody to tell.
class KeyringOperation : public QObject
{
    Q_OBJECT

public:
    KeyringOperation(QObject* owner, QObject* context, Keyring::Reply reply);

    // The first answer counts; later ones are dropped.
    void Answer(const KeyringAnswer& answer);
    // Answers from the event loop, never from inside the caller.
    void AnswerLater(const KeyringAnswer& answer);
    // The keyring confirmed the write: a time-out after this still answers Done.
    void ConfirmWrite() { m_writeConfirmed = true; }

private:
    QPointer<QObject> m_context;
    Keyring::Reply m_reply;
    QTimer m_timer;
    bool m_answered = false;
    bool m_writeConfirmed = false;
};
