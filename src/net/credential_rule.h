#pragma once

#include <QUrl>

// Whether the login may go along to a redirect target. Only to the host it was typed for:
// the same scheme and port, or the step up from http on port 80 (or on the same port) to
// https on port 443 (or on that port) of the same host. Never down from https to http, never
// to another host or port.
bool CredentialsMayFollow(const QUrl& origin, const QUrl& target);
