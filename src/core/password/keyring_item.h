#pragma once

#include <QString>

// One keyring entry per domain and login, under the service name kProductName.
struct KeyringItem
{
    QString domain;
    QString login;

    // Without both there is nothing to name the entry by.
    bool IsComplete() const { return !domain.isEmpty() && !login.isEmpty(); }
    // "kunde@www.example.org": the entry's key within the service.
    QString Key() const { return login + QLatin1Char('@') + domain; }
    // "Quorvane: kunde@www.example.org": what the user sees in a keyring manager.
    QString Label() const;

    bool operator==(const KeyringItem&) const = default;
};

// The service name every entry is stored under.
QString KeyringService();
