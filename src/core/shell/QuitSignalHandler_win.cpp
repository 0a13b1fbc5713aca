#include "core/shell/QuitSignalHandler.h"

// Windows ends a session without SIGTERM, SIGINT or SIGHUP: nothing to catch.

QuitSignalHandler::~QuitSignalHandler() = default;

QList<int> QuitSignalHandler::handledSignals()
{
    return {};
}

bool QuitSignalHandler::catchEarly()
{
    return false;
}

bool QuitSignalHandler::install()
{
    return false;
}

void QuitSignalHandler::readSignal() {}
