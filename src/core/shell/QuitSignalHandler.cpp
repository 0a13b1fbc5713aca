/*
 * Only the constructor is shared; each platform's file gives the rest.
 */
#include "core/shell/QuitSignalHandler.h"

QuitSignalHandler::QuitSignalHandler(QObject* parent) : QObject(parent) {}
