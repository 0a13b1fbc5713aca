/*
 * Checks that the program's message boxes, shown and answered many times, leave the pixmap cache
 * no bigger. Each data row names a box, and showOnce takes the matching route to raise it, with
 * ModalAnswers queuing the answers. paintAndAnswer records each message box's text, button palette
 * keys and default button, paints it twenty times, then clicks its Cancel button or, if there is
 * none, its last button. After two warm-up showings the cache total is noted, and ten more
 * showings must leave it unchanged and look the same as the first.
 */
#define Q_TEST_QPIXMAPCACHE // QPixmapCache::totalUsed()
#include <QPixmapCache>

#include "core/model/DeviceState.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/presets/UiConfigMap.h"
#include "gui/settings/SystemSetting.h"
#include "gui/sidebar/Ui_Workspace.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomPushButton.h"
#include "gui/widgets/WebPages.h"
#include "support/DeviceWindowFixture.h"
#include "support/FilterFileFixtures.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/SidebarAndDevice.h"
#include "support/TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// What one showing of a box looked like to the user.
struct Showing
{
    QString text;
    // Cache keys of the buttons' palettes, in button order; equal lists across showings mean the
    // buttons reused the same palettes.
    QList<qint64> palettes; // each button's
    QString defaultButton;  // the one Return takes
};

} // namespace

// The program's message boxes, shown and answered again and again, paint the
// same pictures each time. The style keeps its pictures of buttons in the
// pixmap cache per palette: a box made anew gave its buttons new palettes, and
// a button whose sheet gives it a background had its palette copied on every
// paint, so each showing (each paint) filed pictures nothing drew again.
class tst_messageboxpictures : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    // Fires the menu action at index entry as if the user chose it; an index outside the menu's
    // actions fails in at().
    void trigger(QMenu* menu, int entry) { menu->actions().at(entry)->trigger(); }

private slots:
    // Stops the fixture after every row, so the next row starts a new window.
    void cleanup() { f.stop(); }

    // The box column selects a branch in showOnce; the Chinese rows use language 0 and the others
    // use 1; text is the exact text the first showing must carry.
    void boxesLeaveNoPicturesBehind_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("file error") << "error" << 1
                                    << "No filter could be read from this file. Nothing was changed.\n"
                                       "Lines not understood:\nline 1: no filter here";
        QTest::newRow("import report")
            << "report" << 1
            << "2 filters read into the left channel.\nLines not understood, left out:\n"
               "line 3: Filter 2: ON PK Fc 1k Hz Gain 2 dB Q 1\n"
               "line 4: Filter 3: ON PK Fc 300 Hz Gain two dB Q 1";
        QTest::newRow("preset locked")
            << "locked" << 1
            << "The preset configuration cannot be modified. Please switch to another "
               "local configuration or machine configuration";
        QTest::newRow("channel mode")
            << "channel" << 1 << "Filter parameters for RIGHT channel will be discarded";
        QTest::newRow("channel mode, Chinese")
            << "channel" << 0 << QString::fromUtf8("右通道的滤波器设置会被丢弃");
        QTest::newRow("address not set")
            << "address" << 1 << "No address is set up in this build for the feedback form.";
        QTest::newRow("update manifest not read")
            << "manifest" << 1 << QString::fromUtf8("服务器地址错误或JSON格式错误!");
        QTest::newRow("sidebar reminder") << "reminder" << 1 << "Machine not connected";
        QTest::newRow("sidebar reminder, Chinese") << "reminder" << 0 << QString::fromUtf8("设备未连接");
    }
    void boxesLeaveNoPicturesBehind()
    {
        QFETCH(QString, box);
        QFETCH(int, language);
        f.start(language, {{eqConfigFilePath, SidebarAndDevice::lrLocalFile(2, false)},
                           {eqConfigFilePath_R, SidebarAndDevice::lrLocalFile(2, true)},
                           {uiConfigFilePath, "0:1\n1:0\n"}});
        // Clicking local configuration 1 and then 0 leaves 0 selected; the check below requires
        // its mode to show as "L/R", which the channel row depends on.
        QTest::mouseClick(f.sidebar()->localRadios().at(1), Qt::LeftButton);
        QTest::mouseClick(f.sidebar()->localRadios().at(0), Qt::LeftButton);
        CustomComboBox* modes = MainWindowTestAccess::channelModeCombo(*f.w);
        QCOMPARE(modes->currentText(), QStringLiteral("L/R"));

        const bool supported = deviceConfigSupported;
        const QString kind = biaozhi_name;
        const QString name = selectedDeviceConfigName;
        // The locked row overwrites these globals, and the guard puts them back even when a check
        // returns early.
        auto restore = qScopeGuard([=] {
            deviceConfigSupported = supported;
            biaozhi_name = kind;
            selectedDeviceConfigName = name;
        });
        const QString noFilter = userFile("none.txt", "no filter here\n");
        QString partly;
        // Takes the text of the filter-file variant named "lines not understood" for the report
        // row; the check below fails if no variant has that name.
        for (const filterfiles::Variant& v : filterfiles::variants()) {
            if (qstrcmp(v.name, "lines not understood") == 0)
                partly = userFile("partly.txt", v.text);
        }
        QVERIFY(!partly.isEmpty());

        const QString english = WebPages::feedbackEnglish;
        auto restorePages = qScopeGuard([english] { WebPages::feedbackEnglish = english; });
        // With the English feedback page empty, the help entry raises the "address not set" box;
        // the guard above restores the page.
        WebPages::feedbackEnglish.clear();
        SystemSetting settings;

        QList<Showing> showings;
        // Paints the box as the screen would, again and again, notes what it
        // shows, then answers with Escape's button, given the focus by a click.
        const auto paintAndAnswer = [&showings](QDialog* d) {
            auto* shown = qobject_cast<QMessageBox*>(d);
            if (!shown)
                return int(QDialog::Rejected);
            Showing s;
            s.text = shown->text();
            for (QAbstractButton* button : shown->buttons()) {
                s.palettes << button->palette().cacheKey();
                if (qobject_cast<QPushButton*>(button)->isDefault())
                    s.defaultButton = button->text();
            }
            // Twenty grabs repaint the box twenty times, so any pictures filed per paint would
            // grow the cache on every showing.
            for (int paint = 0; paint < 20; ++paint)
                shown->grab();
            showings << s;
            // Uses the Cancel button in either language if the box has one, otherwise the last
            // button; it gets focus by a mouse reason first, as a real click would give it.
            QAbstractButton* last = shown->buttons().last();
            for (QAbstractButton* button : shown->buttons()) {
                if (button->text() == QLatin1String("Cancel") || button->text() == QString::fromUtf8("取消"))
                    last = button;
            }
            last->setFocus(Qt::MouseFocusReason);
            last->click();
            // Returns the dialog's result to ModalAnswers as the modal's answer.
            return d->result();
        };
        // Returns false when a route did not behave as expected or when any queued answer was
        // never used.
        const auto showOnce = [&] {
            ModalAnswers answers;
            if (box == QLatin1String("error")) {
                answers.answerFile(noFilter);
                answers.answerDialog(paintAndAnswer);
                trigger(MainWindowTestAccess::importMenu(*f.w), MainWindow::ImportFiltersEntry);
            } else if (box == QLatin1String("report")) {
                answers.answerFile(partly);
                // The import first asks a yes/no question; Yes leads on to the report box, which
                // is then painted and answered.
                answers.clickButton(QMessageBox::Yes);
                answers.answerDialog(paintAndAnswer);
                trigger(MainWindowTestAccess::importMenu(*f.w), MainWindow::ImportFiltersEntry);
            } else if (box == QLatin1String("locked")) {
                // An unsupported device configuration with a preset selected makes the import
                // raise the locked box.
                deviceConfigSupported = false;
                biaozhi_name = QStringLiteral("yyyy");
                selectedDeviceConfigName = QStringLiteral("Bass 1");
                answers.answerDialog(paintAndAnswer);
                trigger(MainWindowTestAccess::importMenu(*f.w), MainWindow::ImportFiltersEntry);
            } else if (box == QLatin1String("channel")) {
                answers.answerDialog(paintAndAnswer);
                modes->setCurrentIndex(0);
                // Answering the box with its Cancel button must leave the mode unchanged.
                if (modes->currentText() != QLatin1String("L/R"))
                    return false;
            } else if (box == QLatin1String("address")) {
                answers.answerDialog(paintAndAnswer);
                trigger(MainWindowTestAccess::helpMenu(*f.w), MainWindow::HelpProblemFeedbackEntry);
            } else if (box == QLatin1String("manifest")) {
                answers.answerDialog(paintAndAnswer);
                // Parsing "{" must fail with -1, which is the path that shows the manifest box.
                if (settings.parseUpdateManifest(QStringLiteral("{")) != -1)
                    return false;
            } else {
                answers.answerDialog(paintAndAnswer);
                QTest::mouseClick(f.sidebar()->ui->PButton_Add_2, Qt::LeftButton);
            }
            QCoreApplication::processEvents();
            // Deletes the closed boxes now, so their buttons and palettes are freed before the
            // next showing.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return answers.unanswered == 0;
        };

        // Room in the cache, so what a box leaves is not evicted unseen.
        QPixmapCache::clear();
        // The first two showings may fill the cache with pictures that later showings reuse, so
        // they are not measured.
        for (int i = 0; i < 2; ++i)
            QVERIFY(showOnce());
        // in whole megabytes: the boxes that left pictures behind made it one or more
        const int cacheBefore = QPixmapCache::totalUsed();
        for (int i = 0; i < 10; ++i)
            QVERIFY(showOnce());
        // Ten further showings must not add to the cache.
        QCOMPARE(QPixmapCache::totalUsed(), cacheBefore);
        // 12 is 2 warm-up plus 10 measured showings, one record each.
        QCOMPARE(showings.size(), 12);
        QTEST(showings.first().text, "text");
        QVERIFY(!showings.first().defaultButton.isEmpty());
        for (const Showing& s : showings) {
            QCOMPARE(s.text, showings.first().text);
            // The same palette keys prove that every showing's buttons share the first showing's
            // palettes.
            QCOMPARE(s.palettes, showings.first().palettes);
            QCOMPARE(s.defaultButton, showings.first().defaultButton);
        }
    }
};

QTEST_MAIN(tst_messageboxpictures)
#include "tst_messageboxpictures.moc"
