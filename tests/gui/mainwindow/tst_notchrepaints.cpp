// What a knob notch repaints and what a preset switch restyles: a notch
// repaints the knob, its field and (with curves shown) the chart view, not
// the widgets they sit in; the window looks the same pixel for pixel as when
// those widgets are painted as transparent ones; preset switches do not set
// the band panel's style sheets again (each time parsed anew, with its images
// loaded anew into the pixmap cache, the memory grew with every switch).
#include "support/BandWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/Restore.h"

#include "core/model/ConfigStores.h"
#include "core/presets/LocalConfigFiles.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/KnobWidget.h"

#include <QImage>
#include <QLabel>
#include <QSet>
#include <QtCharts/QChartView>

namespace {

// The widgets of the window painted while it is installed, and the style
// changes they are told of.
class PaintLog : public QObject
{
public:
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    QSet<QObject*> painted;
    QHash<QObject*, int> styleChanges;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        else if (event->type() == QEvent::StyleChange)
            ++styleChanges[watched];
        return false;
    }
};

QStringList namesOf(const QSet<QObject*>& objects)
{
    QStringList names;
    for (QObject* o : objects)
        names << QStringLiteral("%1 %2").arg(QLatin1String(o->metaObject()->className()), o->objectName());
    names.sort();
    return names;
}

// Events until the window has painted what a change asked for.
void paintNow()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differing;
}

} // namespace

class tst_notchrepaints : public QObject
{
    Q_OBJECT

    BandWindowFixture f;
    MainWindow* w() const { return f.w.get(); }

    void showLayers(bool shown)
    {
        for (CustomCheckBox* box :
             {MainWindowTestAccess::ui(*w())->checkBox_EQ, MainWindowTestAccess::ui(*w())->checkBox_each,
              MainWindowTestAccess::ui(*w())->checkBox_combined}) {
            if (box->isChecked() != shown)
                box->click();
        }
        paintNow();
    }

    // The widgets marked as covering their own pixels: the band knobs and
    // fields and the chart's view.
    QList<QWidget*> opaqueWidgets() const
    {
        QList<QWidget*> out{MainWindowTestAccess::chartView(*w())->viewport(),
                            MainWindowTestAccess::ui(*w())->gbox1_BL1,
                            MainWindowTestAccess::ui(*w())->gbox1_lineEdit};
        for (int band = 1; band <= BandCount; ++band) {
            const BandRowWidgets row = f.row(band);
            out << row.freqKnob << row.gainKnob << row.qKnob << row.freqEdit << row.gainEdit << row.qEdit;
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        f.start();
        QVERIFY(f.attach());
        f.fillTables(1);
        bandwindow::selectMode(w(), QStringLiteral("L+R"));
        w()->config_update_ui();
        paintNow();
    }
    void cleanupTestCase() { f.stop(); }

    void aNotchRepaintsOnlyWhatChanged_data()
    {
        QTest::addColumn<bool>("curves");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no curve shown")
            << false << QStringList{"Balance1 gbox4_BL2", "CustomLineEdit gbox4_lineEdit2"};
        QTest::newRow("every layer shown")
            << true << QStringList{"Balance1 gbox4_BL2", "CustomLineEdit gbox4_lineEdit2", "QWidget "};
    }
    void aNotchRepaintsOnlyWhatChanged()
    {
        QFETCH(bool, curves);
        QFETCH(QStringList, expected);
        showLayers(curves);
        for (int direction : {1, -1}) {
            PaintLog log;
            bandwindow::notch(f.row(3).gainKnob, direction);
            paintNow();
            QCOMPARE(namesOf(log.painted), expected);
            if (curves)
                QVERIFY(log.painted.contains(MainWindowTestAccess::chartView(*w())->viewport()));
        }
    }

    // After notches on every kind of knob, the window painted with the band
    // knobs, fields and chart view as opaque widgets is the window painted
    // with them transparent (the widgets under them drawn first).
    void opaqueWidgetsLookTheSame_data()
    {
        QTest::addColumn<bool>("curves");
        QTest::newRow("no curve shown") << false;
        QTest::newRow("every layer shown") << true;
    }
    void opaqueWidgetsLookTheSame()
    {
        QFETCH(bool, curves);
        showLayers(curves);
        for (int band : {1, 3, 5}) {
            bandwindow::notch(f.row(band).gainKnob, 1);
            bandwindow::notch(f.row(band).freqKnob, -1);
            bandwindow::notch(f.row(band).qKnob, 1);
        }
        bandwindow::notch(MainWindowTestAccess::ui(*w())->gbox1_BL1, -1);
        paintNow();
        const QList<QWidget*> widgets = opaqueWidgets();
        for (QWidget* widget : widgets)
            QVERIFY2(widget->testAttribute(Qt::WA_OpaquePaintEvent), qPrintable(widget->objectName()));
        const QImage opaque = w()->grab().toImage().convertToFormat(QImage::Format_ARGB32);

        auto restore = qScopeGuard([widgets] {
            for (QWidget* widget : widgets)
                widget->setAttribute(Qt::WA_OpaquePaintEvent, true);
        });
        for (QWidget* widget : widgets)
            widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
        const QImage transparent = w()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(differingPixels(opaque, transparent), 0);
    }

    // Switching back and forth between two local configurations of a
    // two-channel device (each switch sets the band panel's look) leaves the
    // style sheets of the band panel alone once they are what the
    // configuration asks for.
    void presetSwitchesKeepTheStyleSheets()
    {
        const RestoreBySetter<QString, const QString&> keepFamily(deviceFamilyTag(), setDeviceFamilyTag);
        setDeviceFamilyTag(QStringLiteral("ABCD"));
        Workspace* sidebar = MainWindowTestAccess::ui(*w())->widget;
        QVERIFY(addLocalConfiguration(QStringLiteral("Second")));
        QVERIFY(writeEqConfig(localConfigCount - 1));
        sidebar->Local_Radio_Add(localConfigCount - 1, QStringLiteral("Second"));
        const QList<CustomRadioButton*>& radios = sidebar->localRadios();
        QVERIFY(radios.size() >= 2);
        radios.at(1)->setChecked(true); // the first switch may set them
        paintNow();

        PaintLog log;
        for (int i = 0; i < 3; ++i) {
            radios.at(0)->setChecked(true);
            paintNow();
            radios.at(1)->setChecked(true);
            paintNow();
        }
        QCOMPARE(selectedConfigIndex, 1);
        QCOMPARE(log.styleChanges.value(MainWindowTestAccess::ui(*w())->checkBox), 0);
        for (int band = 1; band <= BandCount; ++band) {
            const BandRowWidgets row = f.row(band);
            for (QWidget* widget : {static_cast<QWidget*>(row.enableBox), static_cast<QWidget*>(row.gainEdit),
                                    static_cast<QWidget*>(row.gainCaption)})
                QCOMPARE(log.styleChanges.value(widget), 0);
        }
    }
};

QTEST_MAIN(tst_notchrepaints)
#include "tst_notchrepaints.moc"
