#pragma once

#include "platform/autostart_location.h"

#include <QCoreApplication>
#include <QtTest>

// Ticking "Auto&start" is refused for a program in a temporary or shared folder; a build tree
// in such a place (a clone below /tmp) cannot test the entries the box writes.
#define QUORVANE_SKIP_WHERE_AUTOSTART_IS_REFUSED()                                                 \
    do {                                                                                           \
        if (const std::optional<QString> problem                                                   \
            = AutostartLocationProblem(QCoreApplication::applicationFilePath()))                   \
            QSKIP(qPrintable(*problem));                                                           \
    } while (false)
