#pragma once

#include "support/loopback_http_server.h"

#include <memory>

// A loopback statistics server, listening, that asks for login and password and, given a
// page, serves it where the window looks for it; null when it cannot listen.
inline std::unique_ptr<LoopbackHttpServer> StatisticsServer(
    const QString& login, const QString& password, const QByteArray& page = {})
{
    auto server = std::make_unique<LoopbackHttpServer>();
    server->RequireCredentials(login, password);
    if (!page.isEmpty())
        server->SetReply("/logs/traffic.html", CannedReply::Page(page));
    if (!server->Listen())
        return nullptr;
    return server;
}
