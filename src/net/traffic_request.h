#pragma once

#include "core/settings/proxy_entry.h"

#include <QString>

#include <optional>

// Everything one traffic check starts from. The window builds it from its fields, the
// headless check from its options; the query reads nothing else. The limit is not part of
// it: whoever takes the outcome measures it (WithLimit).
struct TrafficRequest
{
    QString domain;
    QString login;
    QString password;
    std::optional<ProxyEntry> proxy; // none: the system's proxy configuration

    // Domain, login and password are all given: only then is a request sent.
    bool CredentialsComplete() const
    {
        return !domain.isEmpty() && !login.isEmpty() && !password.isEmpty();
    }
};
