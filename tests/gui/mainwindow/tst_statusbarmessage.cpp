// A message in the status bar is only told if the user can read it: its text
// must stand out from the bar's black background.
#include "support/FullDisk.h"
#include "support/MainWindowFixture.h"
#include "support/MainWindowTestAccess.h"

#include "gui/mainwindow/Ui_MainWindow.h"

#include <QImage>

#include <QLabel>
#include <QStatusBar>
#include <QtTest>
#include <algorithm>

namespace {

// Pixels of the bar that are clearly lighter than its black background.
int lightPixels(QStatusBar* bar)
{
    const QImage image = bar->grab().toImage();
    int light = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 100)
                ++light;
    return light;
}

QStringList visibleLabels(QStatusBar* bar)
{
    QStringList shown;
    for (QLabel* label : bar->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().trimmed().isEmpty())
            shown << label->text().trimmed();
    return shown;
}

} // namespace

class tst_statusbarmessage : public QObject
{
    Q_OBJECT
    MainWindowFixture f;

private slots:
    void cleanup() { f.stop(); }

    // A save fails while the window runs: the bar shows the message, and its
    // text is drawn in a colour that can be seen on the black bar.
    void aFailedSaveIsReadable()
    {
        f.start(1);
        QStatusBar* bar = MainWindowTestAccess::ui(*f.w)->statusbar;
        QVERIFY2(lightPixels(bar) > 0, "the status labels are readable before");
        {
            FullDisk full(0);
            QVERIFY(full.active());
            f.w->onAboutToQuit();
        }
        const QStringList shown = visibleLabels(bar);
        QVERIFY2(std::any_of(shown.begin(), shown.end(),
                             [](const QString& t) {
                                 return t.startsWith(QStringLiteral("Settings could not be saved"));
                             }),
                 qPrintable(shown.join('|')));
        // the device texts stay beside it
        QVERIFY2(shown.size() > 1, qPrintable(shown.join('|')));
        auto* notice = bar->findChild<QLabel*>(QStringLiteral("saveNoticeLabel"));
        QVERIFY(notice);
        const QImage image = notice->grab().toImage();
        int light = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                light += qGray(image.pixel(x, y)) > 100;
        QVERIFY2(light > 0, "the notice is drawn black on the black bar");
    }
};

QTEST_MAIN(tst_statusbarmessage)
#include "tst_statusbarmessage.moc"
