/*
 * Runs a repeating three-second check, started on request. Each tick ends the check and reports
 * Is_Language(true) once the device plays an allowed PCM rate or no device is ready. While a ready
 * device shows a locked format, each tick zeroes the EQ counts and locks the band panel again.
 */
#include "core/device/FormatCheck.h"

#include "core/device/ReportDispatcher.h"
#include "core/model/DeviceState.h"

#include <QDebug>
#include <QStringList>
#include <QTimer>

FormatCheck::FormatCheck(ReportDispatcher* dispatcher, QObject* parent)
    : QObject(parent), m_dispatcher(dispatcher), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, &FormatCheck::timeoutSlot2);
}

void FormatCheck::start()
{
    m_timer->start(IntervalMs);
}

// Uses the six rates from 44.1 to 192 kHz and no placeholders. For example, "PCM" at "96kHz" is
// settled, while "PCM" at "352.8kHz" or at "Sample" is not.
bool FormatCheck::isSettled()
{
    static const QStringList allowed = {QStringLiteral("44.1kHz"),  QStringLiteral("48kHz"),
                                        QStringLiteral("88.2kHz"),  QStringLiteral("96kHz"),
                                        QStringLiteral("176.4kHz"), QStringLiteral("192kHz")};
    return sendEnabled == 0 || (status_bar_value.audio_code == QLatin1String("PCM") &&
                                allowed.contains(status_bar_value.sampling_rate));
}

void FormatCheck::timeoutSlot2()
{
    qDebug() << "打印时间sdsfsdf";
    if (isSettled()) {
        qDebug() << "定时器2结束";
        emit Is_Language(true);
        m_timer->stop();
    }
    // Only a device that is there plays into the panel: with the link down
    // the last format texts no longer lock anything.
    if (sendEnabled != 1 || !ReportDispatcher::isLockedFormat())
        return;
    DeviceState::setEqNum(0);
    DeviceState::setEqMaxNum(0);
    qDebug() << "timeoutSlot2timeoutSlot2";
    m_dispatcher->labels()->setText(StatusLabelModel::EqNumLabel, QStringLiteral("   EQ:0   "));
    qDebug() << status_bar_value.eq_num;
    m_dispatcher->lockPanel();
}
