/*
 * Defines only the constructor and the defaulted destructor of the abstract device-change source.
 */
#include "core/device/DeviceEventSource.h"

DeviceEventSource::DeviceEventSource(QObject* parent) : QObject(parent) {}

DeviceEventSource::~DeviceEventSource() = default;
