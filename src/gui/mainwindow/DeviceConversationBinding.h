#pragma once

#include <array>

class QAbstractButton;
class QComboBox;
class QLabel;
class QWidget;
class DeviceConversation;

// Carries the device conversation's texts and requests to the main window's
// widgets: the seven status labels and the channel-mode widgets. Everything
// else it asks for (refreshes, panel lock, announcements) the main window
// connects to its own slots and signals.
class DeviceConversationBinding
{
public:
    // In the order of the status bar: model, connection, audio code, sample
    // rate, EQ maximum, EQ count, device EQ. A null label is skipped.
    using StatusLabels = std::array<QLabel*, 7>;
    static void bindStatusLabels(DeviceConversation* conversation, const StatusLabels& labels);

    // The selector ("L+R"/"L/R"), the right-channel switch and the mode caption.
    static void bindChannelWidgets(DeviceConversation* conversation, QComboBox* channelModeCombo,
                                   QAbstractButton* rightChannelButton, QWidget* channelModeLabel);
};
