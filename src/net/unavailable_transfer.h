#pragma once

#include "net/page_transfer.h"

#include <QObject>

// Stands in for a transfer that could not be made (the window's transfer module is missing or
// broken): every check fails on it the way a transfer fails, with the reason in German.
class UnavailableTransfer final : public PageTransfer
{
public:
    explicit UnavailableTransfer(QString reason);

    void SetStateHandler(std::function<void(int state)> handler) override;
    bool StillExecuting() const override { return false; }
    void Execute(const QUrl& url) override;
    TransferChunk ReadChunk(qsizetype size) override;
    void Cancel() override { ++m_generation; }

    int ResponseCode() const override { return m_failed ? TransferMissing : 0; }
    QString ResponseInfo() const override { return m_failed ? m_reason : QString(); }
    int HttpStatus() const override { return 0; }
    QByteArray HttpReason() const override { return {}; }

    void SetRequestTimeout(int milliseconds) override { m_timeoutMs = milliseconds; }
    int RequestTimeout() const override { return m_timeoutMs; }
    void SetDeadline(int) override { }
    void SetCertificateAuthorities(const QString&) override { }
    void UseHttpProxy(const QString&, quint16) override { }
    void UseSystemProxy() override { }

private:
    QString m_reason;
    std::function<void(int state)> m_handler;
    // Reports are queued on it, so that none arrives after this object is gone.
    QObject m_context;
    quint64 m_generation = 0;
    bool m_failed = false;
    int m_timeoutMs = 0;
};
