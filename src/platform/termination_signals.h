#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the requests to end the process (SIGTERM, SIGINT, SIGHUP) into a Qt signal delivered
// by the event loop, so that the program can end as cleanly as at the end of the session.
// One object at a time; destroying it restores the previous handling.
class TerminationSignals final : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // False where such signals do not exist or cannot be caught.
    bool Install();

Q_SIGNALS:
    void Received(int signalNumber);

private:
    void OnReadable();

    QSocketNotifier* m_notifier = nullptr;
};
