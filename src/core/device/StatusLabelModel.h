#pragma once

#include <QObject>
#include <QString>

#include <array>

// What the seven status-bar labels show, kept without any widget so the device
// conversation can be driven and checked on its own. The main window mirrors
// every change into its labels.
class StatusLabelModel : public QObject
{
    Q_OBJECT
public:
    enum Label
    {
        ModelLabel,
        ConnectionLabel,
        AudioCodeLabel,
        SampleRateLabel,
        EqMaxLabel,
        EqNumLabel,
        DeviceEqLabel,
        LabelCount
    };
    Q_ENUM(Label)

    explicit StatusLabelModel(QObject* parent = nullptr);

    QString text(Label label) const { return m_labels[label].text; }
    // An empty style sheet stands for the status bar's own look.
    QString styleSheet(Label label) const { return m_labels[label].styleSheet; }
    bool isVisible(Label label) const { return m_labels[label].visible; }

    void setText(Label label, const QString& text);
    // The value framed by three blanks on each side, as every label shows it.
    void setPadded(Label label, const QString& value);
    void setStyleSheet(Label label, const QString& styleSheet);
    void setVisible(Label label, bool visible);

signals:
    void textChanged(StatusLabelModel::Label label, const QString& text);
    void styleSheetChanged(StatusLabelModel::Label label, const QString& styleSheet);
    void visibilityChanged(StatusLabelModel::Label label, bool visible);

private:
    struct Entry
    {
        QString text;
        QString styleSheet;
        bool visible = true;
    };
    std::array<Entry, LabelCount> m_labels;
};
