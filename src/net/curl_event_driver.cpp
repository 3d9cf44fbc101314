/*
 * Drives a libcurl multi handle from Qt's event loop. Through the socket callback, curl names the
 * sockets to watch for reading or writing. WatchSocket keeps one notifier per direction for each
 * socket in m_watches. Through the timer callback, curl names its next time-out, which is kept in
 * a single-shot timer. Notifier activity and timer expiry both call Act, which hands the event to
 * curl_multi_socket_action and then emits Finished for each transfer that curl reports done.
 */
#include "net/curl_event_driver.h"

#include <QList>
#include <QSocketNotifier>
#include <QTimer>

#include <utility>

namespace {

void Retire(QSocketNotifier* notifier)
{
    // It may be the one whose signal is running right now.
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier->disconnect();
    notifier->deleteLater();
}

} // namespace

CurlEventDriver::CurlEventDriver(QObject* parent)
    : QObject(parent)
    , m_multi(curl_multi_init())
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    // CURL_SOCKET_TIMEOUT tells curl that its time-out ran out, rather than that a socket became
    // ready.
    connect(m_timer, &QTimer::timeout, this, [this] { Act(CURL_SOCKET_TIMEOUT, 0); });
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlEventDriver::OnSocketCallback);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlEventDriver::OnTimerCallback);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
}

CurlEventDriver::~CurlEventDriver()
{
    curl_multi_cleanup(m_multi);
    for (const Watch& watch : std::as_const(m_watches)) {
        delete watch.read;
        delete watch.write;
    }
}

void CurlEventDriver::Add(CURL* easy)
{
    curl_multi_add_handle(m_multi, easy);
}

void CurlEventDriver::Remove(CURL* easy)
{
    curl_multi_remove_handle(m_multi, easy);
}

int CurlEventDriver::OnSocketCallback(CURL*, curl_socket_t socket, int what, void* self, void*)
{
    static_cast<CurlEventDriver*>(self)->WatchSocket(socket, what);
    return 0;
}

int CurlEventDriver::OnTimerCallback(CURLM*, long timeoutMs, void* self)
{
    QTimer* timer = static_cast<CurlEventDriver*>(self)->m_timer;
    // A negative time-out means curl wants no timer. Any other value is capped at one day, so the
    // int given to QTimer cannot overflow; 90000000 ms, for example, becomes 86400000.
    if (timeoutMs < 0)
        timer->stop();
    else
        timer->start(int(qMin(timeoutMs, long(24 * 3600 * 1000))));
    return 0;
}

void CurlEventDriver::WatchSocket(curl_socket_t socket, int what)
{
    // operator[] creates an empty Watch for a socket that is seen for the first time.
    Watch& watch = m_watches[socket];
    const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    // A direction that is no longer wanted loses its notifier. Going from INOUT to IN, for
    // example, retires only the write notifier.
    if (what == CURL_POLL_REMOVE || !wantRead) {
        Retire(std::exchange(watch.read, nullptr));
    }
    if (what == CURL_POLL_REMOVE || !wantWrite) {
        Retire(std::exchange(watch.write, nullptr));
    }
    if (what == CURL_POLL_REMOVE) {
        m_watches.remove(socket);
        return;
    }
    // An existing notifier is kept, so a repeated request for the same direction creates no
    // duplicate.
    if (wantRead && !watch.read) {
        watch.read = new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this);
        connect(watch.read, &QSocketNotifier::activated, this,
            [this, socket] { Act(socket, CURL_CSELECT_IN); });
    }
    if (wantWrite && !watch.write) {
        watch.write = new QSocketNotifier(qintptr(socket), QSocketNotifier::Write, this);
        connect(watch.write, &QSocketNotifier::activated, this,
            [this, socket] { Act(socket, CURL_CSELECT_OUT); });
    }
}

void CurlEventDriver::Act(curl_socket_t socket, int events)
{
    int running = 0;
    // Finished transfers are collected afterwards from curl's message queue, not from the running
    // count.
    curl_multi_socket_action(m_multi, socket, events, &running);
    ReportFinished();
}

void CurlEventDriver::ReportFinished()
{
    // Collected first: a handler that removes its transfer invalidates curl's messages.
    QList<std::pair<CURL*, CURLcode>> done;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg == CURLMSG_DONE)
            done.append({message->easy_handle, message->data.result});
    }
    for (const auto& [easy, result] : done)
        Q_EMIT Finished(easy, result);
}
