#pragma once

#include "core/connection/connection_probe.h"

#include <QString>

#include <utility>

// A probe whose answers the test sets. Counts the online queries, so a test can show that a
// run never asked.
class FakeConnectionProbe final : public ConnectionProbe
{
public:
    explicit FakeConnectionProbe(int level = 5, bool online = false, QString name = QString())
        : m_level(level)
        , m_online(online)
        , m_name(std::move(name))
    { }

    void SetLevel(int level) { m_level = level; }
    void SetOnline(bool online) { m_online = online; }
    void SetName(const QString& name) { m_name = name; }
    // Online through a connection of this name (the name matters at level 5 only).
    void GoOnline(const QString& name)
    {
        m_online = true;
        m_name = name;
    }
    void GoOffline() { m_online = false; }

    int QueryCount() const { return m_queries; }
    void ResetQueryCount() { m_queries = 0; }

    int ComponentLevel() const override { return m_level; }
    bool Connected(QString* connectionName) const override
    {
        ++m_queries;
        if (connectionName)
            *connectionName = m_online ? m_name : QString();
        return m_online;
    }

private:
    int m_level;
    bool m_online;
    QString m_name;
    mutable int m_queries = 0;
};
