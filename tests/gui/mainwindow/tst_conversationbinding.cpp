/*
 * Checks that DeviceConversationBinding carries a DeviceConversation's state onto real Qt widgets.
 * Each case builds a conversation and widgets, binds them, then feeds report frames through the
 * conversation's dispatcher with do_cmd_S, or calls its connect and disconnect handlers. It then
 * reads the widgets' text, style sheet, visibility and index. Channel-mode cases also set the mode
 * through ChannelMode::selectorMade and process-wide values, so every case first calls
 * resetProcessState().
 */
#include "support/DispatcherTestKit.h"

#include "gui/mainwindow/DeviceConversationBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QtTest>

// The conversation's texts and channel-mode requests reach real widgets.
class tst_conversationbinding : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetProcessState(); }

    void statusLabelsFollowTheModel()
    {
        DeviceConversation conv;
        QWidget host;
        // Slot positions matter: 0 shows the device name, 1 the connection state, 3 the sample
        // rate, 4 the EQ count line with its colour, and 6 is visible only while connected.
        QLabel labels[7];
        DeviceConversationBinding::StatusLabels pointers;
        for (int i = 0; i < 7; ++i) {
            pointers[size_t(i)] = &labels[i];
            labels[i].setText("untouched");
        }
        // A null slot must be skipped by the binding; label 2 keeps "untouched" through the
        // sample-rate report below.
        pointers[2] = nullptr; // a label the window does not have
        DeviceConversationBinding::bindStatusLabels(&conv, pointers);
        // The labels are parented and the host shown after binding, so isVisible() reflects the
        // binding's show and hide calls.
        for (QLabel& l : labels)
            l.setParent(&host);
        host.show();

        conv.dispatcher()->do_cmd_S(reportFrame(0x1203, 0x4B560110u)); // Lunet
        QCOMPARE(labels[0].text(), QString("   Lunet   "));
        QCOMPARE(labels[1].text(), QString("   Connected   "));
        QCOMPARE(labels[4].styleSheet(), QString("color:red;"));
        // 2822400 reaches label 3 as "2.82MHz": 2822400 / 1 000 000 is 2.8224, shown with two
        // decimals.
        conv.dispatcher()->do_cmd_S(reportFrame(0x1125, 2822400));
        QCOMPARE(labels[3].text(), QString("   2.82MHz   "));
        QCOMPARE(labels[2].text(), QString("untouched"));
        conv.deal_HidDeviceConnected();
        QVERIFY(labels[6].isVisible());
        // Disconnecting restores the defaults: "Device", the grey style and "EQ Max NUM:10".
        conv.deal_HidDeviceDisconnected();
        QVERIFY(!labels[6].isVisible());
        QCOMPARE(labels[0].text(), QString("   Device   "));
        QCOMPARE(labels[4].styleSheet(), QString("color: rgb(216, 216, 216);"));
        QCOMPARE(labels[4].text(), QString("   EQ Max NUM:10   "));
    }

    void channelWidgetsFollowTheEqState()
    {
        DeviceConversation conv;
        QWidget host;
        QComboBox combo(&host);
        combo.addItems({"L+R", "L/R"});
        QCheckBox right(&host);
        QLabel caption(&host);
        host.show();
        DeviceConversationBinding::bindChannelWidgets(&conv, &combo, &right, &caption);

        // the mode comes from its owner, not from the widget
        combo.setCurrentIndex(0);
        // The combo's own index is not read; the binding takes the mode from ChannelMode, so both
        // are set to agree.
        ChannelMode::selectorMade(0);
        right.setChecked(true);
        // With this report and mode 0, the selector and caption stay shown, while the right switch
        // is hidden and unchecked.
        conv.dispatcher()->do_cmd_S(reportFrame(0x1204, 128));
        QVERIFY(combo.isVisible());
        QVERIFY(!right.isVisible());
        QVERIFY(!right.isChecked());
        QVERIFY(caption.isVisible());

        combo.setCurrentIndex(1);
        ChannelMode::selectorMade(1);
        conv.dispatcher()->do_cmd_S(reportFrame(0x1204, 193));
        QVERIFY(right.isVisible());

        // A report of 1 hides the selector, the switch and the caption together.
        conv.dispatcher()->do_cmd_S(reportFrame(0x1204, 1));
        QVERIFY(!combo.isVisible());
        QVERIFY(!right.isVisible());
        QVERIFY(!caption.isVisible());

        // The first channel mask of a connection sets the selector.
        currentDeviceConfig = 0;
        // With device config 0 and selected index 100, the first 0x1112 mask of 0 moves the combo
        // back to index 0, "L+R".
        selectedConfigIndex = 100;
        conv.dispatcher()->do_cmd_S(reportFrame(0x1112, 0));
        QCOMPARE(combo.currentIndex(), 0);
    }
};

QTEST_MAIN(tst_conversationbinding)
#include "tst_conversationbinding.moc"
