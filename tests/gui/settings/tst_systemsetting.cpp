/*
 * Qt Test case for the settings window on its own, without a main window or device. Every test
 * calls open(), which writes a fresh settings file through startWithSettings, loads it into the
 * global record and then builds a new window. cleanup destroys that window before the next test
 * starts. The checks cover the form's geometry and fixed properties, the captions in both
 * languages and the version lines. They also cover which controls write the settings file, and
 * whether each signal fires before or after that write. Modal questions are answered through
 * ModalAnswers, and address opening is caught through hookAddressOpener or a QDesktopServices
 * handler.
 */
#include "support/AddressOpenerHook.h"
#include "support/MainWindowFixture.h"
#include "support/ModalAnswers.h"

#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/shell/SystemSettings.h"
#include "gui/settings/SystemSetting.h"
#include "gui/settings/Ui_SystemSetting.h"
#include "gui/widgets/AddressOpener.h"
#include "gui/widgets/WebPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

QByteArray settingsFileBytes()
{
    QFile file(systemSettingsFilePath);
    // An unreadable or missing file gives an empty array. Through settingsFile it then becomes an
    // empty object, so lookups fall back to the defaults passed to toInt or toBool.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject settingsFile()
{
    // Invalid or empty JSON gives a null document, whose object() is empty rather than an error.
    return QJsonDocument::fromJson(settingsFileBytes()).object();
}

// A fresh folder whose settings file holds `values` over the defaults, read
// into the record as the main window does before it builds this window.
void startWithSettings(const QJsonObject& values)
{
    // State is cleared and the disconnected texts are set in the requested language, which
    // defaults to 1 when values has no "Language" key. All of this happens before the file is
    // loaded, as the main window does it.
    clearWorkingFolder();
    DeviceState::resetAll();
    DeviceState::setDisconnectedTexts(values.value("Language").toInt(1));
    QJsonObject all = QJsonDocument::fromJson(buildSystemSettingsJson()).object();
    // A fixed baseline over the built-in defaults, so every test starts from known values. For
    // example, "/start/folder" is what the cancelled folder test expects, and "V1.15" is what
    // formFrame expects as the current version.
    all["Language"] = 1;
    all["Auto_run"] = false;
    all["Auto_save"] = true;
    all["CloseBehavior"] = false;
    all["Filtered_FR_alignment"] = false;
    all["High_sampling_rate_mute"] = false;
    all["EQ_save_file_path"] = QStringLiteral("/start/folder");
    all["KovalinOrvessa_version"] = QStringLiteral("V1.15");
    // Caller values are applied last and override the baseline key by key.
    for (auto it = values.begin(); it != values.end(); ++it)
        all[it.key()] = it.value();
    QFile file(systemSettingsFilePath);
    // A failed QVERIFY in this void helper returns only from the helper. The calling test goes on,
    // and its own checks then fail.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(all).toJson());
    file.close();
    loadOrCreateSystemSettings();
}

// Reads the "text" property by object name. A missing object yields "<missing name>", so the
// failing comparison shows which name was absent.
QString text(QWidget* window, const QString& object)
{
    QObject* o = window->findChild<QObject*>(object);
    return o ? o->property("text").toString() : QStringLiteral("<missing %1>").arg(object);
}

// Receives the addresses the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every address handed to open(), in order of arrival.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace

// The settings window on its own: its form, its texts in both languages, and
// what each control does to the settings record and file.
class tst_systemsetting : public QObject
{
    Q_OBJECT

    std::unique_ptr<SystemSetting> window;

    // With no values the window starts from the baseline alone. A window that is not exposed only
    // logs a warning, so the test's own checks decide the outcome.
    SystemSetting* open(const QJsonObject& values = {})
    {
        startWithSettings(values);
        window = std::make_unique<SystemSetting>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("settings window not exposed");
        return window.get();
    }

    // The caption table: object, English, Chinese.
    static void captionRows()
    {
        // "form" is the caption the window shows at a Chinese start, before any switch. It can
        // differ from the switched Chinese text. For label_language, for example, the form has a
        // full-width colon "语言选择：" while the switched text has an ASCII colon.
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("form");
        auto row = [](const char* object, const char* english, const char* chinese, const char* form) {
            QTest::newRow(object) << QString::fromLatin1(object) << QString::fromUtf8(english)
                                  << QString::fromUtf8(chinese) << QString::fromUtf8(form);
        };
        row("label_Head1", "System Setting", "系统设置", "系统设置");
        row("label_Head3", "Version Information", "版本信息", "版本信息");
        row("label_language", "Language selection:", "语言选择:", "语言选择：");
        row("label_dir", "EQ Export File Directory:", "EQ导出文件存储目录:", "EQ导出文件存储目录：");
        row("UpdataSave", "Change", "更改目录", "更改目录");
        row("checkBox_firing", "Power-up AutoRun", "开机自动运行", "开机自动运行");
        row("checkBox_AotuSave", "Auto-Save workspace", "自动保存工作区", "自动保存工作区");
        row("checkBox_Filrtered", "Filtered FR alignment", "Filtered FR 对齐", "Filtered FR 对齐");
        row("checkBox_mute", "High sampling rate mute", "高采样率静音", "高采样率静音");
        row("label_close", "Close the main panel:", "关闭主面板:", "关闭主面板：");
        row("radioButton_close1", "Minimize to tray without exiting", "最小化到托盘, 不退出程序",
            "最小化到托盘, 不退出程序");
        row("radioButton_close2", "Exit program", "退出程序", "退出程序");
        row("pushButton_check", "Check Update", "检查更新", "检查更新");
        row("pushButton_net", "Official Web", "官网", "官网");
        row("pushButton_Reset", "Save Changes", "保存设置", "保存设置");
    }

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }
    // Destroying the window here means each test's open() builds a fresh one against its own
    // settings file.
    void cleanup() { window.reset(); }

    // Expected class and geometry in window pixels for each named object. formPlacesEveryObject
    // also requires each of them to be a direct child of the window.
    void formPlacesEveryObject_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QRect>("geometry");
        auto row = [](const char* object, const char* cls, int x, int y, int w, int h) {
            QTest::newRow(object) << QString::fromLatin1(object) << QString::fromLatin1(cls)
                                  << QRect(x, y, w, h);
        };
        row("label_Head1", "QLabel", 10, 8, 141, 31);
        row("label_PS", "QLabel", 150, 8, 191, 31);
        row("label_language", "QLabel", 30, 50, 150, 30);
        row("comboBox", "QComboBox", 200, 50, 120, 30);
        row("label_dir", "QLabel", 30, 100, 211, 30);
        row("UpdataSave", "QPushButton", 260, 100, 80, 30);
        row("label_PATH", "QLabel", 30, 130, 311, 51);
        row("checkBox_firing", "QCheckBox", 30, 180, 151, 30);
        row("checkBox_Filrtered", "QCheckBox", 190, 180, 171, 30);
        row("checkBox_mute", "QCheckBox", 30, 220, 231, 30);
        row("label_close", "QLabel", 30, 260, 150, 30);
        row("radioButton_close1", "QRadioButton", 50, 290, 281, 21);
        row("radioButton_close2", "QRadioButton", 50, 320, 141, 31);
        row("checkBox_AotuSave", "QCheckBox", 450, 280, 171, 30);
        row("line_2", "QFrame", 370, 12, 2, 345);
        row("label_Head3", "QLabel", 390, 8, 181, 31);
        row("layoutWidget_2", "QWidget", 400, 50, 321, 104);
        row("label_Version", "QLabel", 400, 160, 321, 30);
        row("line", "QFrame", 0, 360, 710, 1);
        row("pushButton_check", "QPushButton", 20, 380, 141, 31);
        row("pushButton_net", "QPushButton", 170, 380, 141, 31);
        row("pushButton_Reset", "QPushButton", 550, 380, 141, 31);
    }

    void formPlacesEveryObject()
    {
        QFETCH(QString, object);
        QFETCH(QString, className);
        QFETCH(QRect, geometry);
        SystemSetting* w = open();
        auto* widget = w->findChild<QWidget*>(object);
        QVERIFY(widget);
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
        QCOMPARE(widget->parentWidget(), static_cast<QWidget*>(w));
        QCOMPARE(widget->geometry(), geometry);
    }

    // The window has a fixed 710×430 size, no minimize button and a hidden auto-save box. In the
    // grid, the model sits in row 0, the hardware version in row 2 and the software version in row
    // 3, with row 1 empty. The network manager is created on the first networkManager() call,
    // owned by the window and returned unchanged on later calls.
    void formFrame()
    {
        SystemSetting* w = open();
        QCOMPARE(w->objectName(), QStringLiteral("SystemSetting"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Form"));
        QCOMPARE(w->minimumSize(), QSize(710, 430));
        QCOMPARE(w->maximumSize(), QSize(710, 430));
        QCOMPARE(w->size(), QSize(710, 430));
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(w->ui->comboBox->count(), 2);
        QCOMPARE(w->ui->comboBox->itemText(0), QString::fromUtf8("简体中文"));
        QCOMPARE(w->ui->comboBox->itemText(1), QStringLiteral("English"));
        QVERIFY(w->ui->checkBox_AotuSave->isHidden());
        QVERIFY(w->ui->label_PATH->wordWrap());
        // the three device lines in the grid, row 1 left empty
        QGridLayout* grid = w->ui->gridLayout;
        QCOMPARE(grid->itemAtPosition(0, 0)->widget(), static_cast<QWidget*>(w->ui->label_dev_model));
        QCOMPARE(grid->itemAtPosition(1, 0), static_cast<QLayoutItem*>(nullptr));
        QCOMPARE(grid->itemAtPosition(2, 0)->widget(), static_cast<QWidget*>(w->ui->label_dev_hardversion));
        QCOMPARE(grid->itemAtPosition(3, 0)->widget(), static_cast<QWidget*>(w->ui->label_dev_softversion));
        QCOMPARE(grid->contentsMargins(), QMargins(0, 0, 0, 0));
        QVERIFY2(!w->m_NetManager, "made at the first update check, not before");
        QNetworkAccessManager* manager = w->networkManager();
        QVERIFY(manager);
        QCOMPARE(manager->parent(), static_cast<QObject*>(w));
        QCOMPARE(w->networkManager(), manager);
        QCOMPARE(w->m_strCurVersion, QStringLiteral("V1.15"));
    }

    void controlsShowTheRecord_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("all on") << true;
        QTest::newRow("all off") << false;
    }

    // One row sets every option on and the other sets every option off. CloseBehavior true ticks
    // the "Exit program" radio and false ticks the tray radio. The path, space included, is shown
    // verbatim.
    void controlsShowTheRecord()
    {
        QFETCH(bool, on);
        SystemSetting* w = open({{"Auto_run", on},
                                 {"Auto_save", on},
                                 {"Filtered_FR_alignment", on},
                                 {"High_sampling_rate_mute", on},
                                 {"CloseBehavior", on},
                                 {"EQ_save_file_path", "/data/eq exports"}});
        QCOMPARE(w->ui->checkBox_firing->isChecked(), on);
        QCOMPARE(w->ui->checkBox_AotuSave->isChecked(), on);
        QCOMPARE(w->ui->checkBox_Filrtered->isChecked(), on);
        QCOMPARE(w->ui->checkBox_mute->isChecked(), on);
        QCOMPARE(w->ui->radioButton_close2->isChecked(), on);
        QCOMPARE(w->ui->radioButton_close1->isChecked(), !on);
        QCOMPARE(w->ui->label_PATH->text(), QStringLiteral("/data/eq exports"));
    }

    void englishStartWritesTheFileChineseStartDoesNot()
    {
        // English: the selector's move to item 1 runs the switch once, file written.
        startWithSettings({{"Language", 1}});
        QFile::remove(systemSettingsFilePath);
        {
            SystemSetting english;
            QVERIFY(QFile::exists(systemSettingsFilePath));
            QCOMPARE(settingsFile().value("Language").toInt(-1), 1);
            QCOMPARE(english.ui->comboBox->currentIndex(), 1);
            QCOMPARE(english.ui->label_language->text(), QStringLiteral("Language selection:"));
            QCOMPARE(english.ui->label_dev_model->text(), QStringLiteral("Device Model:  ..."));
        }
        startWithSettings({{"Language", 0}});
        QFile::remove(systemSettingsFilePath);
        SystemSetting chinese;
        // A Chinese start writes nothing and keeps the form's own texts: full-width colons, and a
        // program version of V1.00 rather than the record's V1.15.
        QVERIFY(!QFile::exists(systemSettingsFilePath));
        QCOMPARE(chinese.ui->comboBox->currentIndex(), 0);
        QCOMPARE(chinese.ui->label_language->text(), QString::fromUtf8("语言选择："));
        QCOMPARE(chinese.ui->label_dev_model->text(), QString::fromUtf8("设备型号：..."));
        QCOMPARE(chinese.ui->label_dev_softversion->text(), QString::fromUtf8("设备软件版本：Vx.xx"));
        QCOMPARE(chinese.ui->label_Version->text(), QString::fromUtf8("Kovalin Orvessa 当前版本：V1.00"));
    }

    void captionsFollowTheSelector_data() { captionRows(); }

    void captionsFollowTheSelector()
    {
        QFETCH(QString, object);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        QFETCH(QString, form);
        // The test starts in Chinese, then switches to English and back. Each switch must emit
        // language_changed once, update the record and the file, and change the caption under
        // test.
        SystemSetting* w = open({{"Language", 0}});
        QCOMPARE(text(w, object), form);
        QSignalSpy switched(w, &SystemSetting::language_changed);

        w->ui->comboBox->setCurrentIndex(1);
        QCOMPARE(switched.count(), 1);
        QCOMPARE(SystemSettings::Language, 1);
        QCOMPARE(settingsFile().value("Language").toInt(-1), 1);
        QCOMPARE(text(w, object), english);

        w->ui->comboBox->setCurrentIndex(0);
        QCOMPARE(switched.count(), 2);
        QCOMPARE(settingsFile().value("Language").toInt(-1), 0);
        QCOMPARE(text(w, object), chinese);
    }

    // Placeholders are matched per language. "Device" becomes "..." only in English, and "机型"
    // becomes "..." only in Chinese, while each language's placeholder is shown as a name in the
    // other. Version strings get a "V" prefix, so "x.xx" shows as "Vx.xx".
    void versionLines_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("software");
        QTest::addColumn<QString>("hardware");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("English, no device")
            << 1 << "Device"
            << "x.xx"
            << "x.xx"
            << QStringList{"Device Model:  ...", "Device software version:  Vx.xx",
                           "Device hardware version:  Vx.xx", "KOVALIN Orvessa current version: V1.15"};
        QTest::newRow("Chinese, no device")
            << 0 << QString::fromUtf8("机型") << "x.xx"
            << "x.xx"
            << QStringList{QString::fromUtf8("设备型号:  ..."), QString::fromUtf8("设备软件版本:  Vx.xx"),
                           QString::fromUtf8("设备硬件版本:  Vx.xx"),
                           QString::fromUtf8("KOVALIN Orvessa 当前版本: V1.15")};
        QTest::newRow("English, Rodel")
            << 1 << "Rodel"
            << "1.49"
            << "1.02"
            << QStringList{"Device Model:  Rodel", "Device software version:  V1.49",
                           "Device hardware version:  V1.02", "KOVALIN Orvessa current version: V1.15"};
        // Only "Device" is the English placeholder: the Chinese one is shown as a name.
        QTest::newRow("English, Chinese placeholder")
            << 1 << QString::fromUtf8("机型") << "x.xx"
            << "x.xx"
            << QStringList{QString::fromUtf8("Device Model:  机型"), "Device software version:  Vx.xx",
                           "Device hardware version:  Vx.xx", "KOVALIN Orvessa current version: V1.15"};
        QTest::newRow("Chinese, English placeholder")
            << 0 << "Device"
            << "x.xx"
            << "x.xx"
            << QStringList{QString::fromUtf8("设备型号:  Device"), QString::fromUtf8("设备软件版本:  Vx.xx"),
                           QString::fromUtf8("设备硬件版本:  Vx.xx"),
                           QString::fromUtf8("KOVALIN Orvessa 当前版本: V1.15")};
    }

    void versionLines()
    {
        QFETCH(int, language);
        QFETCH(QString, model);
        QFETCH(QString, software);
        QFETCH(QString, hardware);
        QFETCH(QStringList, lines);
        SystemSetting* w = open({{"Language", language}});
        // The global status values are written directly, and the refresh reads them.
        status_bar_value.device_name = model;
        status_bar_value.software_version = software;
        status_bar_value.hardware_version = hardware;
        w->refreshVersionInfo();
        const QStringList shown{w->ui->label_dev_model->text(), w->ui->label_dev_softversion->text(),
                                w->ui->label_dev_hardversion->text(), w->ui->label_Version->text()};
        QCOMPARE(shown, lines);
    }

    // "saved" says whether the click also writes the file. Mute changes only the record.
    void slotsWriteTheFile_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::addColumn<bool>("saved");
        QTest::newRow("autostart on") << "checkBox_firing"
                                      << "Auto_run" << false << true << true;
        QTest::newRow("autostart off") << "checkBox_firing"
                                       << "Auto_run" << true << false << true;
        QTest::newRow("close quits") << "radioButton_close2"
                                     << "CloseBehavior" << false << true << true;
        QTest::newRow("close hides") << "radioButton_close1"
                                     << "CloseBehavior" << true << false << true;
        QTest::newRow("align at 500 Hz") << "checkBox_Filrtered"
                                         << "Filtered_FR_alignment" << false << true << true;
        QTest::newRow("align off") << "checkBox_Filrtered"
                                   << "Filtered_FR_alignment" << true << false << true;
        QTest::newRow("auto-save off") << "checkBox_AotuSave"
                                       << "Auto_save" << true << false << true;
        // The device keeps the mute option; the file takes it at its next write.
        QTest::newRow("mute on") << "checkBox_mute"
                                 << "High_sampling_rate_mute" << false << true << false;
        QTest::newRow("mute off") << "checkBox_mute"
                                  << "High_sampling_rate_mute" << true << false << false;
    }

    void slotsWriteTheFile()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(bool, before);
        QFETCH(bool, after);
        QFETCH(bool, saved);
        // The auto-save row changes the global autoSaveEnabled, so the guard puts it back for
        // later tests.
        const bool autoSaveBefore = autoSaveEnabled;
        auto restore = qScopeGuard([autoSaveBefore] { autoSaveEnabled = autoSaveBefore; });
        SystemSetting* w = open({{key, before}});
        // Mouse events need a visible widget, so the hidden auto-save box is toggled with click().
        // Visible buttons are clicked at x=8, on the indicator.
        auto* button = w->findChild<QAbstractButton*>(control);
        QVERIFY(button);
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        else
            button->click(); // the auto-save box is hidden
        const QJsonObject file = settingsFile();
        // The default !before makes a missing key fail. The record is checked separately through
        // buildSystemSettingsJson.
        QCOMPARE(file.value(key).toBool(!before), saved ? after : before);
        QCOMPARE(QJsonDocument::fromJson(buildSystemSettingsJson()).object().value(key).toBool(), after);
        if (control == QLatin1String("checkBox_AotuSave"))
            QCOMPARE(autoSaveEnabled, after);
    }

    // The file still reads false when auto_run_changed fires, so the signal comes before the
    // write.
    void autostartIsAnnouncedBeforeTheWrite()
    {
        SystemSetting* w = open({{"Auto_run", false}});
        QList<bool> fileAtSignal;
        QList<bool> announced;
        connect(w, &SystemSetting::auto_run_changed, w, [&](bool checked) {
            announced << checked;
            fileAtSignal << settingsFile().value("Auto_run").toBool();
        });
        QTest::mouseClick(w->ui->checkBox_firing, Qt::LeftButton, {}, QPoint(8, 15));
        QCOMPARE(announced, QList<bool>{true});
        QCOMPARE(fileAtSignal, QList<bool>{false});
        QCOMPARE(settingsFile().value("Auto_run").toBool(), true);
    }

    // The reverse order to autostart: the file already holds true when update_Filtered_FR fires,
    // so the redraw reads the saved value.
    void alignmentIsWrittenBeforeTheRedraw()
    {
        SystemSetting* w = open({{"Filtered_FR_alignment", false}});
        QList<bool> fileAtSignal;
        connect(w, &SystemSetting::update_Filtered_FR, w,
                [&] { fileAtSignal << settingsFile().value("Filtered_FR_alignment").toBool(); });
        QTest::mouseClick(w->ui->checkBox_Filrtered, Qt::LeftButton, {}, QPoint(8, 15));
        QCOMPARE(fileAtSignal, QList<bool>{true});
    }

    // Two clicks announce true, then false. The record is never touched and stays false.
    void muteClickIsAnnounced()
    {
        SystemSetting* w = open({{"High_sampling_rate_mute", false}});
        QSignalSpy mute(w, &SystemSetting::update_Mute);
        QTest::mouseClick(w->ui->checkBox_mute, Qt::LeftButton, {}, QPoint(8, 15));
        QTest::mouseClick(w->ui->checkBox_mute, Qt::LeftButton, {}, QPoint(8, 15));
        QCOMPARE(mute.count(), 2);
        QCOMPARE(mute.at(0).at(0).toBool(), true);
        QCOMPARE(mute.at(1).at(0).toBool(), false);
        QCOMPARE(SystemSettings::High_sampling_rate_mute, false);
    }

    void folderChooserSetsTheExportFolder()
    {
        SystemSetting* w = open();
        // ModalAnswers answers the folder question with the chosen path. The question must be
        // asked once, as a folder chooser with a Chinese caption that starts in the home folder.
        // The answer then reaches the record, the label and the file.
        ModalAnswers answers;
        const QString chosen = QDir::current().absoluteFilePath(QStringLiteral("exports"));
        answers.answerFile(chosen);
        QTest::mouseClick(w->ui->UpdataSave, Qt::LeftButton);
        QCOMPARE(answers.filesAsked.size(), 1);
        const ModalSeam::FileQuestion asked = answers.filesAsked.first();
        QCOMPARE(asked.kind, ModalSeam::FileKind::Folder);
        QCOMPARE(asked.caption, QString::fromUtf8("选择目录"));
        QCOMPARE(asked.directory, QDir::homePath());
        QCOMPARE(SystemSettings::EQ_save_file_path, chosen);
        QCOMPARE(w->ui->label_PATH->text(), chosen);
        QCOMPARE(settingsFile().value("EQ_save_file_path").toString(), chosen);
    }

    void cancelledFolderChooserChangesNothing()
    {
        SystemSetting* w = open();
        const QByteArray before = settingsFileBytes();
        // With no answer queued the chooser returns as cancelled. The record, the label and the
        // file bytes must all stay as they were.
        ModalAnswers answers; // no answer: Cancel
        QTest::mouseClick(w->ui->UpdataSave, Qt::LeftButton);
        QCOMPARE(answers.filesAsked.size(), 1);
        QCOMPARE(SystemSettings::EQ_save_file_path, QStringLiteral("/start/folder"));
        QCOMPARE(w->ui->label_PATH->text(), QStringLiteral("/start/folder"));
        QCOMPARE(settingsFileBytes(), before);
    }

    // The maker's page of the interface language; a page the build left empty,
    // or one the desktop cannot open, is reported with a message, never dropped.
    void officialWebPageByLanguage_data()
    {
        // Language 2 opens nothing and shows no message. An empty address for the active language
        // gives a message in that language. When opens is false the hook reports failure: the
        // address is still asked for, and the message quotes it.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("chinesePage");
        QTest::addColumn<QString>("englishPage");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QList<QUrl>>("opened");
        QTest::addColumn<QString>("message");
        const QString zh = QStringLiteral("https://maker.test/zh/");
        const QString en = QStringLiteral("https://maker.test/en/");
        QTest::newRow("Chinese") << 0 << zh << en << true << QList<QUrl>{QUrl(zh)} << QString();
        QTest::newRow("English") << 1 << zh << en << true << QList<QUrl>{QUrl(en)} << QString();
        QTest::newRow("other value") << 2 << zh << en << true << QList<QUrl>{} << QString();
        QTest::newRow("unset, English")
            << 1 << zh << QString() << true << QList<QUrl>{}
            << QStringLiteral("No address is set up in this build for the maker's web site.");
        QTest::newRow("unset, Chinese")
            << 0 << QString() << en << true << QList<QUrl>{} << QStringLiteral("此版本未配置官网的地址。");
        QTest::newRow("cannot be opened")
            << 1 << zh << en << false << QList<QUrl>{QUrl(en)}
            << QStringLiteral("This could not be opened on this desktop:\nhttps://maker.test/en/");
    }

    void officialWebPageByLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, chinesePage);
        QFETCH(QString, englishPage);
        QFETCH(bool, opens);
        QFETCH(QList<QUrl>, opened);
        QFETCH(QString, message);
        const QString savedZh = WebPages::officialSiteChinese;
        const QString savedEn = WebPages::officialSiteEnglish;
        // The page addresses are global, so the guard restores them after each row.
        auto restore = qScopeGuard([&] {
            WebPages::officialSiteChinese = savedZh;
            WebPages::officialSiteEnglish = savedEn;
        });
        WebPages::officialSiteChinese = chinesePage;
        WebPages::officialSiteEnglish = englishPage;
        QList<QUrl> asked;
        // The hook records each requested address and answers with opens. Every message box is
        // answered with Ok and recorded.
        auto unhook = hookAddressOpener(&asked, opens);
        ModalAnswers answers;
        answers.clickButton(QMessageBox::Ok);
        SystemSetting* w = open({{"Language", language}});
        QTest::mouseClick(w->ui->pushButton_net, Qt::LeftButton);
        QCOMPARE(asked, opened);
        if (message.isEmpty()) {
            QCOMPARE(answers.asked.size(), 0);
        } else {
            QCOMPARE(answers.asked.size(), 1);
            QCOMPARE(answers.asked[0].text, message);
        }
    }

    // Without a hook the desktop's own handlers are asked.
    void officialWebPageGoesToTheDesktop()
    {
        const QString saved = WebPages::officialSiteEnglish;
        auto restore = qScopeGuard([&] { WebPages::officialSiteEnglish = saved; });
        WebPages::officialSiteEnglish = QStringLiteral("https://maker.test/en/");
        UrlCatcher catcher;
        // The handler is process-wide, so the guard unregisters it. The slot name "open" must
        // match UrlCatcher's slot.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
        ModalAnswers answers;
        SystemSetting* w = open({{"Language", 1}});
        QTest::mouseClick(w->ui->pushButton_net, Qt::LeftButton);
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://maker.test/en/"))});
        QCOMPARE(answers.asked.size(), 0);
    }

    // The "Save Changes" button hides the window.
    void saveChangesClosesTheWindow()
    {
        SystemSetting* w = open();
        QTest::mouseClick(w->ui->pushButton_Reset, Qt::LeftButton);
        QVERIFY(w->isHidden());
    }

    void muteBoxShowsTheDeviceOption_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("1: ticked") << 1 << true << true << true;
        QTest::newRow("0: not ticked") << 0 << true << false << true;
        QTest::newRow("-1: hidden") << -1 << false << false << false;
        // any other value only enables the box (it starts hidden, ticked, disabled here)
        QTest::newRow("2: enabled only") << 2 << false << true << true;
    }

    void muteBoxShowsTheDeviceOption()
    {
        QFETCH(int, state);
        QFETCH(bool, shown);
        QFETCH(bool, ticked);
        QFETCH(bool, enabled);
        SystemSetting* w = open({{"High_sampling_rate_mute", false}});
        QCheckBox* box = w->ui->checkBox_mute;
        box->hide();
        box->setChecked(state != 1 && state != 0 ? true : state == 0);
        box->setEnabled(false);
        QSignalSpy announced(w, &SystemSetting::update_Mute);
        // The file bytes are captured before the report so the check can prove it wrote nothing.
        const QByteArray file = settingsFileBytes();

        w->recive_mute(state);
        QCOMPARE(box->isVisible(), shown);
        QCOMPARE(box->isChecked(), ticked);
        QCOMPARE(box->isEnabled(), enabled);
        // A report is shown, not acted on.
        QCOMPARE(announced.count(), 0);
        QCOMPARE(SystemSettings::High_sampling_rate_mute, false);
        QCOMPARE(settingsFileBytes(), file);
    }

    void languageSelectorLock()
    {
        SystemSetting* w = open();
        // false disables the language selector and true enables it again.
        w->onLanguageLock(false);
        QVERIFY(!w->ui->comboBox->isEnabled());
        w->onLanguageLock(true);
        QVERIFY(w->ui->comboBox->isEnabled());
    }

    void otherLanguageValueIsKept()
    {
        // A hand-edited value the selector does not list: no item is selected,
        // no text changes, and the stored value is not replaced.
        SystemSetting* w = open({{"Language", 7}});
        QCOMPARE(w->ui->comboBox->currentIndex(), -1);
        QCOMPARE(SystemSettings::Language, 7);
        QCOMPARE(settingsFile().value("Language").toInt(), 7);
        QCOMPARE(w->ui->label_language->text(), QString::fromUtf8("语言选择："));
        w->refreshVersionInfo();
        QCOMPARE(w->ui->label_dev_model->text(), QString::fromUtf8("设备型号：..."));
        // The user can still pick a language.
        w->ui->comboBox->setCurrentIndex(1);
        QCOMPARE(SystemSettings::Language, 1);
        QCOMPARE(w->ui->label_language->text(), QStringLiteral("Language selection:"));
    }
};

// UrlCatcher and the test class both use Q_OBJECT in this .cpp, so the moc file must be included.
QTEST_MAIN(tst_systemsetting)
#include "tst_systemsetting.moc"
