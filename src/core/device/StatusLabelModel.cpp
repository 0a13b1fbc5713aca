/*
 * Holds each status-bar label's text, style sheet and visibility in a fixed array indexed by
 * Label. Each setter stores the value before emitting its change signal, so a listener reading
 * back through the getters already sees it. A signal is emitted even when the value is unchanged.
 */
#include "core/device/StatusLabelModel.h"

#include "core/model/DeviceState.h"

StatusLabelModel::StatusLabelModel(QObject* parent) : QObject(parent)
{
    // The device-EQ label only shows while a device is connected.
    m_labels[DeviceEqLabel].visible = false;
}

void StatusLabelModel::setText(Label label, const QString& text)
{
    m_labels[label].text = text;
    emit textChanged(label, text);
}

void StatusLabelModel::setPadded(Label label, const QString& value)
{
    // This goes through setText, so a padded value also emits textChanged.
    setText(label, DeviceState::labelText(value));
}

void StatusLabelModel::setStyleSheet(Label label, const QString& styleSheet)
{
    m_labels[label].styleSheet = styleSheet;
    emit styleSheetChanged(label, styleSheet);
}

void StatusLabelModel::setVisible(Label label, bool visible)
{
    m_labels[label].visible = visible;
    emit visibilityChanged(label, visible);
}
