/*
 * Defines the seven status-bar label pointers, each starting null, and one format for the EQ
 * count, which showEqNum writes to eqNumLabel only when that label is set.
 */
#include "gui/mainwindow/StatusLabels.h"

#include <QLabel>
#include <QString>

QLabel* modelLabel = nullptr;
QLabel* connectionLabel = nullptr;
QLabel* audioCodeLabel = nullptr;
QLabel* sampleRateLabel = nullptr;
QLabel* eqMaxLabel = nullptr;
QLabel* eqNumLabel = nullptr;
QLabel* deviceEqLabel = nullptr;

QString eqNumText(int count)
{
    return QStringLiteral("   EQ:%1   ").arg(count);
}

void showEqNum(int count)
{
    if (eqNumLabel)
        eqNumLabel->setText(eqNumText(count));
}
