#include "net/unavailable_transfer.h"

UnavailableTransfer::UnavailableTransfer(QString reason)
    : m_reason(std::move(reason))
{ }

void UnavailableTransfer::SetStateHandler(std::function<void(int state)> handler)
{
    m_handler = std::move(handler);
}

void UnavailableTransfer::Execute(const QUrl&)
{
    // As a transfer that fails at once: not running any more, the report comes from the
    // event loop, and a cancel in between swallows it.
    m_failed = true;
    const quint64 generation = ++m_generation;
    QMetaObject::invokeMethod(
        &m_context,
        [this, generation] {
            if (generation == m_generation && m_handler)
                m_handler(kStateFailed);
        },
        Qt::QueuedConnection);
}

TransferChunk UnavailableTransfer::ReadChunk(qsizetype)
{
    TransferChunk chunk;
    chunk.failed = true;
    chunk.errorCode = TransferMissing;
    chunk.errorText = m_reason;
    return chunk;
}
