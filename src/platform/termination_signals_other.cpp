#include "platform/termination_signals.h"

// Windows ends a program through its windows and the session; there is nothing to catch.
TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{ }

TerminationSignals::~TerminationSignals() = default;

bool TerminationSignals::Install()
{
    return false;
}

void TerminationSignals::OnReadable() { }
