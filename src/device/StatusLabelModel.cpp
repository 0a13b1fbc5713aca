/*
 * Holds the text, style and visibility of each status label. Every setter emits changed with that
 * label, so a view can refresh just the one label.
 */
#include "StatusLabelModel.h"

StatusLabelModel::StatusLabelModel(QObject* parent) : QObject(parent)
{
    // The device-EQ label only shows while a device is connected.
    m_labels[DeviceEqLabel].visible = false;
}

QString StatusLabelModel::padded(const QString& value)
{
    // Adds three spaces on each side, so "On" becomes "   On   ".
    return QStringLiteral("   ") + value + QStringLiteral("   ");
}

void StatusLabelModel::setText(Label label, const QString& text)
{
    // changed is emitted even when the new text equals the old one.
    m_labels[label].text = text;
    emit changed(label);
}

void StatusLabelModel::setPadded(Label label, const QString& value)
{
    setText(label, padded(value));
}

void StatusLabelModel::setStyleSheet(Label label, const QString& styleSheet)
{
    m_labels[label].styleSheet = styleSheet;
    emit changed(label);
}

void StatusLabelModel::setVisible(Label label, bool visible)
{
    m_labels[label].visible = visible;
    emit changed(label);
}
