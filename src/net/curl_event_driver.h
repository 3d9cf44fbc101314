#pragma once

#include <QHash>
#include <QObject>
#include <curl/curl.h>

class QSocketNotifier;
class QTimer;

// Runs libcurl transfers on the Qt event loop: curl names the sockets and the time-out it
// waits for, socket notifiers and a timer call it back. Nothing blocks, no thread.
class CurlEventDriver : public QObject
{
    Q_OBJECT
public:
    explicit CurlEventDriver(QObject* parent = nullptr);
    ~CurlEventDriver() override;

    void Add(CURL* easy);
    // Takes the transfer out; a connection it still had open is closed at once.
    void Remove(CURL* easy);

Q_SIGNALS:
    // A transfer has ended; emitted outside of curl's callbacks, so the handler may remove it
    // and add others.
    void Finished(CURL* easy, CURLcode result);

private:
    struct Watch
    {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    static int OnSocketCallback(CURL* easy, curl_socket_t socket, int what, void* self, void*);
    static int OnTimerCallback(CURLM* multi, long timeoutMs, void* self);
    void WatchSocket(curl_socket_t socket, int what);
    void Act(curl_socket_t socket, int events);
    void ReportFinished();

    CURLM* m_multi;
    QTimer* m_timer;
    QHash<curl_socket_t, Watch> m_watches;
};
