#pragma once

#include <QObject>

class QTimer;
class ReportDispatcher;

// While the device plays a format the equalizer cannot work at (DSD, or a
// rate other than 44.1 to 192 kHz), every run of the check locks the band
// panel again; it stops once the device plays an allowed PCM rate or no
// device is ready. It never unlocks: the sample-rate report does.
class FormatCheck : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 3000;

    explicit FormatCheck(ReportDispatcher* dispatcher, QObject* parent = nullptr);

    QTimer* formatCheckTimer() const { return m_timer; }
    // (Re)starts the repeating check.
    void start();

    // The device plays PCM at an allowed rate, or no device is ready.
    static bool isSettled();

public slots:
    void timeoutSlot2();

signals:
    void Is_Language(bool enabled);

private:
    ReportDispatcher* m_dispatcher;
    QTimer* m_timer;
};
