#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/SidebarAndDevice.h"

#include "core/presets/LocalConfigFiles.h"
#include "gui/settings/SystemSetting.h"
#include "gui/settings/Ui_SystemSetting.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomPushButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QtTest>

using namespace kvemu;

namespace {

// The words of the manual (docs/manual.html) that name something on the
// screen are marked: <b class="ui">Save Changes</b>. Each language has its own
// part, <section lang="en"> or <section lang="zh-CN">; a list of the entries of
// one menu, in the menu's order, is an element of class "menu".
struct ManualPart
{
    QStringList words;            // every marked word, in the order written
    QList<QStringList> menuLists; // the marked words of each "menu" element
};

QString plainText(QString html)
{
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    html.replace(QLatin1String("&lt;"), QLatin1String("<"));
    html.replace(QLatin1String("&gt;"), QLatin1String(">"));
    html.replace(QLatin1String("&quot;"), QLatin1String("\""));
    html.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return html.simplified();
}

QStringList markedWords(const QString& html)
{
    static const QRegularExpression marked(QStringLiteral("<(\\w+)[^>]*\\bclass=\"ui\"[^>]*>(.*?)</\\1>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QStringList words;
    for (auto it = marked.globalMatch(html); it.hasNext();)
        words << plainText(it.next().captured(2));
    return words;
}

QMap<QString, ManualPart> readManual()
{
    QFile file(QStringLiteral(":/docs/manual.html"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(file.readAll());
    static const QRegularExpression section(
        QStringLiteral("<section[^>]*\\blang=\"([^\"]+)\"[^>]*>(.*?)</section>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression menu(QStringLiteral("<(\\w+)[^>]*\\bclass=\"menu\"[^>]*>(.*?)</\\1>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QMap<QString, ManualPart> parts;
    for (auto it = section.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ManualPart& part = parts[m.captured(1)];
        part.words << markedWords(m.captured(2));
        for (auto lists = menu.globalMatch(m.captured(2)); lists.hasNext();)
            part.menuLists << markedWords(lists.next().captured(2));
    }
    return parts;
}

// What the window shows: the texts of its shown widgets and of the windows it
// opens, and the entries of its menus, each as the user reads it (without the
// padding some texts carry).
struct ScreenWords
{
    QSet<QString> words;
    QList<QStringList> menus;

    void add(const QString& text)
    {
        QString t = text.trimmed();
        if (t.isEmpty())
            return;
        words << t;
        // A caption with its number ("EQ Max NUM:10") is named by its caption,
        // and a caption by its words without the colon ("语言选择：").
        static const QRegularExpression counted(QStringLiteral("^(.*[:：])\\s*\\d+$"));
        const QRegularExpressionMatch m = counted.match(t);
        if (m.hasMatch()) {
            t = m.captured(1);
            words << t;
        }
        if (t.endsWith(QLatin1Char(':')) || t.endsWith(QChar(0xFF1A)))
            words << t.chopped(1).trimmed();
    }
    void addMenu(const QStringList& entries)
    {
        QStringList trimmed;
        for (const QString& e : entries) {
            trimmed << e.trimmed();
            add(e);
        }
        if (!menus.contains(trimmed))
            menus << trimmed;
    }
    void addMenu(const QMenu* menu)
    {
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries << action->text();
        addMenu(entries);
    }

    // Every shown widget of this window and of the windows it owns.
    void addShown(const QWidget* top)
    {
        QList<const QWidget*> widgets{top};
        for (const QWidget* w : top->findChildren<QWidget*>())
            widgets << w;
        for (const QWidget* w : widgets) {
            if (!w->isVisible())
                continue;
            if (w->isWindow())
                add(w->windowTitle());
            add(w->toolTip());
            if (auto* button = qobject_cast<const QAbstractButton*>(w))
                add(button->text());
            if (auto* label = qobject_cast<const QLabel*>(w))
                add(label->text());
            if (auto* box = qobject_cast<const QGroupBox*>(w))
                add(box->title());
            if (auto* edit = qobject_cast<const QLineEdit*>(w))
                add(edit->placeholderText());
            if (auto* combo = qobject_cast<const QComboBox*>(w)) {
                for (int i = 0; i < combo->count(); ++i)
                    add(combo->itemText(i));
            }
            if (auto* tool = qobject_cast<const QToolButton*>(w)) {
                if (tool->menu())
                    addMenu(tool->menu());
            }
        }
    }
};

QStringList missing(const QStringList& words, const ScreenWords& screen)
{
    QStringList absent;
    for (const QString& word : words) {
        if (!screen.words.contains(word) && !absent.contains(word))
            absent << word;
    }
    return absent;
}

} // namespace

// The manual names only what the window shows, in the window's language: each
// marked word of a language's part is a text of the running window in that
// language (menus, layer switches, status texts, buttons, the settings
// window), and each menu the manual lists is one of the window's menus, whole
// and in its order.
class tst_manualwords : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    Ui_MainWindow* form() const { return MainWindowTestAccess::ui(*f.w); }

    // The right-click menus of a band row and of a local configuration, and
    // the raw and compensated captions of the curve switch.
    void addMenusAndStates(ScreenWords& screen)
    {
        ModalAnswers answers;
        SidebarAndDevice::rightClick(form()->bandRow(1).row);
        if (!f.sidebar()->localRadios().isEmpty())
            SidebarAndDevice::rightClick(f.sidebar()->localRadios().first());
        for (CustomRadioButtonDevice* radio : f.sidebar()->deviceRadios()) {
            if (radio->isChecked())
                SidebarAndDevice::rightClick(radio);
        }
        for (const QStringList& menu : answers.menusShown)
            screen.addMenu(menu);
        QAction* show = MainWindowTestAccess::trayShowAction(*f.w);
        QAction* exit = MainWindowTestAccess::trayExitAction(*f.w);
        if (show && exit)
            screen.addMenu(QStringList{show->text(), exit->text()});
        CustomCheckBox* curves = form()->checkBox_open;
        for (int i = 0; i < 2; ++i) {
            curves->click();
            screen.add(curves->text());
        }
    }

    void addEverything(ScreenWords& screen)
    {
        screen.addShown(f.w.get());
        addMenusAndStates(screen);
    }

    static void switchTo(int language) { settingsWindow->ui->comboBox->setCurrentIndex(language); }

private slots:
    void cleanup() { f.stop(); }

    // Both languages the window has are in the manual, each with its words.
    void theManualHasBothLanguages()
    {
        Q_INIT_RESOURCE(resources);
        const QMap<QString, ManualPart> parts = readManual();
        QCOMPARE(parts.keys(), (QStringList{"en", "zh-CN"}));
        for (const ManualPart& part : parts)
            QVERIFY(!part.words.isEmpty());
    }

    void everyMarkedWordIsOnTheScreen_data()
    {
        QTest::addColumn<int>("startLanguage");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("part");
        QTest::newRow("English") << 1 << 1 << "en";
        QTest::newRow("Chinese") << 0 << 0 << "zh-CN";
        QTest::newRow("Chinese, switched from English") << 1 << 0 << "zh-CN";
        QTest::newRow("English, switched from Chinese") << 0 << 1 << "en";
    }

    void everyMarkedWordIsOnTheScreen()
    {
        QFETCH(int, startLanguage);
        QFETCH(int, language);
        QFETCH(QString, part);

        f.start(startLanguage, {{eqConfigFilePath, SidebarAndDevice::localFile({"Default", "Warm"})},
                                {eqConfigFilePath_R, SidebarAndDevice::localFile({"Default", "Warm"})}});
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        if (language != startLanguage)
            switchTo(language);
        form()->PButton_Set->click(); // the settings window
        QTRY_VERIFY(settingsWindow->isVisible());

        ScreenWords screen;
        // Without a device.
        addEverything(screen);
        // With a two-channel device, its equalizer on, then off.
        f.emu().setModel(Model::Rodel);
        f.emu().setFamily(true, false, true);
        QVERIFY(f.plugIn());
        addEverything(screen);
        f.emu().setFamily(true, false, false);
        f.emu().sendEqState();
        QVERIFY(emulatorSettled());
        addEverything(screen);

        const ManualPart words = readManual().value(part);
        QVERIFY(!words.words.isEmpty());
        const QStringList absent = missing(words.words, screen);
        if (!absent.isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("not in the window: \"%1\"").arg(absent.join(QStringLiteral("\", \"")))));

        for (const QStringList& listed : words.menuLists) {
            if (!screen.menus.contains(listed))
                QFAIL(qPrintable(
                    QStringLiteral("no menu reads \"%1\"").arg(listed.join(QStringLiteral("\", \"")))));
        }
        // The Import, Export and Help menus are each listed whole.
        for (QMenu* menu : {MainWindowTestAccess::importMenu(*f.w), MainWindowTestAccess::exportMenu(*f.w),
                            MainWindowTestAccess::helpMenu(*f.w)}) {
            QStringList entries;
            for (const QAction* action : menu->actions())
                entries << action->text();
            if (!words.menuLists.contains(entries))
                QFAIL(qPrintable(QStringLiteral("the manual does not list \"%1\"")
                                     .arg(entries.join(QStringLiteral("\", \"")))));
        }
    }
};

QTEST_MAIN(tst_manualwords)
#include "tst_manualwords.moc"
