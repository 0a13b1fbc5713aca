/*
 * Carries the device conversation's signals to the main window's widgets: status-label text, style
 * and visibility from its label model, and the channel-mode widgets from its report dispatcher.
 * Each connection uses the conversation as its context object, so it ends when the conversation is
 * destroyed. Widgets are looked up on each signal, so a null label or an already deleted channel
 * widget is skipped rather than touched.
 */
#include "gui/mainwindow/DeviceConversationBinding.h"

#include "core/device/DeviceConversation.h"
#include "core/presets/ChannelMode.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

void DeviceConversationBinding::bindStatusLabels(DeviceConversation* conversation, const StatusLabels& labels)
{
    StatusLabelModel* model = conversation->labels();
    // The lambda holds its own copy of the array. An index at or past its size of 7 gives null, as
    // does a null entry, so a label left out of the array ignores its updates.
    auto labelOf = [labels](StatusLabelModel::Label which) -> QLabel* {
        return which < int(labels.size()) ? labels[size_t(which)] : nullptr;
    };
    QObject::connect(model, &StatusLabelModel::textChanged, conversation,
                     [labelOf](StatusLabelModel::Label which, const QString& text) {
                         if (QLabel* label = labelOf(which))
                             label->setText(text);
                     });
    QObject::connect(model, &StatusLabelModel::styleSheetChanged, conversation,
                     [labelOf](StatusLabelModel::Label which, const QString& sheet) {
                         if (QLabel* label = labelOf(which))
                             label->setStyleSheet(sheet);
                     });
    QObject::connect(model, &StatusLabelModel::visibilityChanged, conversation,
                     [labelOf](StatusLabelModel::Label which, bool visible) {
                         if (QLabel* label = labelOf(which))
                             label->setVisible(visible);
                     });
}

void DeviceConversationBinding::bindChannelWidgets(DeviceConversation* conversation,
                                                   QComboBox* channelModeCombo,
                                                   QAbstractButton* rightChannelButton,
                                                   QWidget* channelModeLabel)
{
    ReportDispatcher* d = conversation->dispatcher();
    // QPointer becomes null once its widget is deleted, so a report arriving after the window's
    // widgets are gone does nothing.
    QPointer<QComboBox> combo = channelModeCombo;
    QPointer<QAbstractButton> right = rightChannelButton;
    QPointer<QWidget> caption = channelModeLabel;
    QObject::connect(d, &ReportDispatcher::channelModeComboVisible, conversation, [combo](bool visible) {
        if (combo)
            combo->setVisible(visible);
    });
    // The device's reports show a configuration's mode: the program's change.
    QObject::connect(d, &ReportDispatcher::channelModeComboIndex, conversation, [combo](int index) {
        if (!combo)
            return;
        // setCurrentIndex emits currentIndexChanged synchronously, so the flag must be set before
        // it to mark this change as the program's. The previous flag is restored afterwards rather
        // than cleared, so an outer caller's mark survives.
        const bool before = ChannelMode::setProgramChange(true);
        combo->setCurrentIndex(index);
        ChannelMode::setProgramChange(before);
    });
    QObject::connect(d, &ReportDispatcher::rightChannelButtonVisible, conversation, [right](bool visible) {
        if (right)
            right->setVisible(visible);
    });
    QObject::connect(d, &ReportDispatcher::rightChannelButtonChecked, conversation, [right](bool checked) {
        if (right)
            right->setChecked(checked);
    });
    QObject::connect(d, &ReportDispatcher::channelModeLabelVisible, conversation, [caption](bool visible) {
        if (caption)
            caption->setVisible(visible);
    });
}
