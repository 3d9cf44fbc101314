#pragma once

#include "core/evaluation/page_body.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <functional>
#include <memory>

// One piece of the response body, or why it could not be read.
struct TransferChunk
{
    // How much of the body the piece holds (bytes, or characters where the body was decoded);
    // 0 when nothing is left.
    qsizetype size = 0;
    // With the empty piece only: the whole body, handed over in one piece, so that the reader
    // need not join the pieces again.
    PageBody body;
    bool failed = false;
    int errorCode = 0;
    QString errorText;
};

// What the traffic query uses of the transfer of the statistics page: one GET at a time, its
// outcome reported as a state change (11 failed, 12 response complete), the body then read in
// pieces of text. The window loads the implementation (libcurl and its TLS) only when its first
// check starts, so it knows the transfer by this interface alone.
class PageTransfer
{
public:
    static constexpr int kStateFailed = 11;
    static constexpr int kStateResponseComplete = 12;

    // Failure codes of our own; the others are curl's.
    enum Failure {
        InvalidAddress = 1001,
        BodyTooLarge = 1002,
        TimedOut = 1003,
        BadRedirect = 1004,
        NothingToRead = 1005,
        HeaderTooLarge = 1006,
        DeadlineExceeded = 1007,
        TooManyRedirects = 1008,
        CertificateRejected = 1009,
        InvalidResponse = 1010, // no status line that reads as HTTP/1.x or 2
        TransferMissing = 1011, // the window's transfer module could not be loaded
    };

    PageTransfer() = default;
    virtual ~PageTransfer() = default;
    PageTransfer(const PageTransfer&) = delete;
    PageTransfer& operator=(const PageTransfer&) = delete;

    // Called with every state change, always from the event loop, never from inside a call.
    virtual void SetStateHandler(std::function<void(int state)> handler) = 0;

    // True from Execute until the failure is reported, the last piece of the body has been
    // read (an empty chunk) or the transfer is cancelled.
    virtual bool StillExecuting() const = 0;
    // Starts a GET of the address; a running transfer is cancelled first. The address's user
    // name and password are sent as Basic credentials, to the address's own host only.
    virtual void Execute(const QUrl& url) = 0;
    // The next piece of the body after state 12, at most size bytes or characters.
    virtual TransferChunk ReadChunk(qsizetype size) = 0;
    // Stops the transfer and closes its connection at once; no state change follows.
    virtual void Cancel() = 0;

    // The last failure; the text is German and never holds the password.
    virtual int ResponseCode() const = 0;
    virtual QString ResponseInfo() const = 0;
    // Status and reason phrase of the complete response (0 and empty before one).
    virtual int HttpStatus() const = 0;
    virtual QByteArray HttpReason() const = 0;

    // Time without any data after which the request fails.
    virtual void SetRequestTimeout(int milliseconds) = 0;
    virtual int RequestTimeout() const = 0;
    // Time after which the whole check fails, however the data flows.
    virtual void SetDeadline(int milliseconds) = 0;
    // Certificates to trust instead of the system's store (a PEM file); empty for the store.
    virtual void SetCertificateAuthorities(const QString& pemFile) = 0;
    // Route the following requests through an HTTP proxy, or use the system's configuration.
    virtual void UseHttpProxy(const QString& host, quint16 port) = 0;
    virtual void UseSystemProxy() = 0;
};

// Makes the transfer a query runs on; called when the query first needs one.
using PageTransferFactory = std::function<std::unique_ptr<PageTransfer>()>;
