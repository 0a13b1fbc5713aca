/*
 * Answers tray availability from a file-local hook when one is set, otherwise from
 * QSystemTrayIcon.
 */
#include "gui/widgets/TraySeam.h"

#include <QSystemTrayIcon>

#include <utility>

namespace TraySeam {
namespace {

AvailabilityHook availabilityHook;

} // namespace

bool isAvailable()
{
    if (availabilityHook)
        return availabilityHook();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

AvailabilityHook setAvailabilityHook(AvailabilityHook hook)
{
    // std::exchange installs the new hook and returns the old one in one step.
    return std::exchange(availabilityHook, std::move(hook));
}

} // namespace TraySeam
