// The chart's kept pictures at the screen's scale (QT_SCALE_FACTOR, set for
// this test's runs at 1, 1.25 and 1.0008): the window painted with curves and
// grid lines kept as pictures looks as it does with everything drawn
// directly, within a small tolerance, and a knob notch makes only the
// pictures of the curves it changes again, and none while the knob turns on.
#include "support/BandWindowFixture.h"
#include "support/LayerMarksRestored.h"
#include "support/MainWindowTestAccess.h"
#include "support/Restore.h"

#include "core/shell/SystemSettings.h"
#include "gui/chart/KeptItemPicture.h"

#include <QGraphicsItem>
#include <QGraphicsLineItem>
#include <QImage>
#include <QScreen>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Largest difference of any colour channel a kept picture may show against
// the same pixel drawn directly: the picture is blended onto the chart as a
// whole, the direct drawing stroke by stroke, and another processor's blend
// routines may round the two differently (here they come out the same).
constexpr int kChannelTolerance = 2;

struct PictureOf
{
    QGraphicsItem* item;
    KeptItemPicture* picture;
};

QList<PictureOf> keptPictures(QGraphicsItem* root)
{
    QList<PictureOf> found;
    for (QGraphicsItem* item : root->childItems()) {
        if (auto* picture = qobject_cast<KeptItemPicture*>(item->graphicsEffect()))
            found << PictureOf{item, picture};
        found += keptPictures(item);
    }
    return found;
}

struct Difference
{
    int worst = 0;      // largest channel difference
    int beyond = 0;     // pixels beyond the tolerance
    QPoint firstBeyond; // the first of them
};

Difference compare(const QImage& a, const QImage& b, const QRect& area)
{
    Difference d;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const int diff =
                std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                          std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
            d.worst = std::max(d.worst, diff);
            if (diff > kChannelTolerance && d.beyond++ == 0)
                d.firstBeyond = QPoint(x, y);
        }
    }
    return d;
}

} // namespace

class tst_chartscales : public QObject
{
    Q_OBJECT

    BandWindowFixture f;
    const LayerMarksRestored keepLayers;

    MainWindow* w() const { return f.w.get(); }
    QtCharts::QChartView* view() const { return MainWindowTestAccess::chartView(*w()); }

    // The window as it was painted into its backing store, in device pixels
    // (the chart's view lies inside the window where a fractional scale puts
    // it at a fraction of a device pixel), and where the chart lies in it.
    QImage windowPicture() const
    {
        return w()->screen()->grabWindow(w()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QRect chartArea() const
    {
        const qreal scale = w()->devicePixelRatioF();
        const QRectF logical(view()->mapTo(w(), QPoint(0, 0)), view()->size());
        return QRectF(logical.topLeft() * scale, logical.size() * scale)
            .toAlignedRect()
            .intersected(QRect(QPoint(0, 0), (QSizeF(w()->size()) * scale).toSize()));
    }

    static void paintNow()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        f.start();
        QVERIFY(f.attach());
        // Six bands of different widths, a shelf among them, and measured and
        // target curves: every layer shows a curve within the chart.
        f.fillTables(0);
        for (int band = 1; band <= 6; ++band)
            f.left[band] = BandRecord{1, band == 6 ? FilterHighShelf : FilterPeaking, 60 * band * band,
                                      band % 2 ? 4.5 : -6.0, 0.5 + band * 0.3};
        f.left[0] = BandRecord{1, FilterPeaking, 632, -2.5, 0.707};
        bandwindow::selectMode(w(), QStringLiteral("L+R"));
        CurveRows source;
        CurveRows target;
        for (int i = 0; i < DisplayGridSize; ++i) {
            source << QPointF(DisplayFrequencyGrid[size_t(i)], 4.0 * std::sin(i / 9.0 + 0.3));
            target << QPointF(DisplayFrequencyGrid[size_t(i)], 2.0 * std::cos(i / 14.0));
        }
        MainWindowTestAccess::sourceFrPoints(*w()) = source;
        MainWindowTestAccess::targetPoints(*w()) = target;
        SystemSettings::setRaw_Mark(false);
        SystemSettings::setFiltered_Mark(true);
        SystemSettings::setCombined_Mark(true);
        SystemSettings::setEach_Mark(true);
        SystemSettings::setSource_Mark(true);
        SystemSettings::setTarget_Mark(true);
        w()->config_update_ui();
        paintNow();

        // The run's scale is the one asked for: an unscaled run would test
        // nothing of what it names.
        const qreal asked = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                : 1.0;
        QVERIFY2(
            std::abs(view()->devicePixelRatioF() - asked) < 1e-4,
            qPrintable(QStringLiteral("scale %1, asked %2").arg(view()->devicePixelRatioF()).arg(asked)));
    }
    void cleanupTestCase() { f.stop(); }

    // With every layer shown, after the step, the window painted with
    // the chart's kept pictures and painted with every curve and line drawn
    // directly differ in no channel of any pixel by more than the tolerance.
    void keptPicturesLookLikeDirectDrawing_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("as shown") << "none";
        QTest::newRow("knob notches") << "notches";
        QTest::newRow("chart resized") << "resize";
        QTest::newRow("level axis zoomed") << "zoom";
    }
    void keptPicturesLookLikeDirectDrawing()
    {
        QFETCH(QString, step);
        windowPicture(); // every picture made once before the step
        if (step == QLatin1String("notches")) {
            for (int n = 0; n < 4; ++n) {
                bandwindow::notch(f.row(3).gainKnob, 1);
                bandwindow::notch(f.row(5).qKnob, -1);
                bandwindow::notch(f.row(1).freqKnob, 1);
                paintNow();
                windowPicture();
            }
        } else if (step == QLatin1String("resize")) {
            const QSize before = w()->size();
            w()->resize(before.width() - 37, before.height() - 23);
            auto back = qScopeGuard([this, before] {
                w()->resize(before);
                paintNow();
            });
            paintNow();
        } else if (step == QLatin1String("zoom")) {
            bandwindow::notch(view(), 1);
            auto back = qScopeGuard([this] { bandwindow::notch(view(), -1); });
            paintNow();
        }
        paintNow();
        const QImage kept = windowPicture();

        const QList<PictureOf> pictures = keptPictures(view()->chart());
        QVERIFY(std::count_if(pictures.begin(), pictures.end(), [](const PictureOf& p) {
                    return !p.picture->picture().isNull() && p.item->type() != QGraphicsLineItem::Type;
                }) >= 10);
        QVERIFY(std::any_of(pictures.begin(), pictures.end(), [](const PictureOf& p) {
            return !p.picture->picture().isNull() && p.item->type() == QGraphicsLineItem::Type;
        }));
        for (const PictureOf& p : pictures)
            p.picture->setEnabled(false);
        auto restore = qScopeGuard([pictures] {
            for (const PictureOf& p : pictures)
                p.picture->setEnabled(true);
        });
        view()->chart()->update();
        paintNow();
        const QImage direct = windowPicture();
        if (qEnvironmentVariableIsSet("KO_SAVE_IMAGES")) {
            kept.save(QStringLiteral("/tmp/scales-kept.png"));
            direct.save(QStringLiteral("/tmp/scales-direct.png"));
        }
        QCOMPARE(kept.size(), direct.size());
        const Difference d = compare(kept, direct, chartArea());
        QVERIFY2(d.beyond == 0,
                 qPrintable(QStringLiteral("%1 pixels differ by more than %2 (up to %3), the first at "
                                           "%4,%5")
                                .arg(d.beyond)
                                .arg(kChannelTolerance)
                                .arg(d.worst)
                                .arg(d.firstBeyond.x())
                                .arg(d.firstBeyond.y())));
    }

    // A notch on band 3's gain after a rest makes the pictures of the
    // combined, filtered and band 3 curves again and copies every other one;
    // the notches that follow at once draw those three directly and make no
    // picture.
    void aNotchRemakesOnlyTheChangedCurves()
    {
        // At rest, every picture made.
        for (int i = 0; i < 2; ++i) {
            view()->viewport()->update();
            paintNow();
        }
        const QList<PictureOf> pictures = keptPictures(view()->chart());
        const auto keys = [&pictures] {
            QHash<KeptItemPicture*, qint64> out;
            for (const PictureOf& p : pictures)
                out[p.picture] = p.picture->picture().cacheKey();
            return out;
        };
        struct Made
        {
            int curves = 0, lines = 0, curvesKept = 0;
        };
        const auto madeSince = [&pictures](const QHash<KeptItemPicture*, qint64>& before) {
            Made made;
            for (const PictureOf& p : pictures) {
                const bool line = p.item->type() == QGraphicsLineItem::Type;
                if (p.picture->picture().isNull())
                    continue;
                if (p.picture->picture().cacheKey() != before[p.picture])
                    ++(line ? made.lines : made.curves);
                else if (!line)
                    ++made.curvesKept;
            }
            return made;
        };

        const QHash<KeptItemPicture*, qint64> atRest = keys();
        bandwindow::notch(f.row(3).gainKnob, 1);
        paintNow();
        const Made first = madeSince(atRest);
        QCOMPARE(first.curves, 3);
        QCOMPARE(first.lines, 0);
        QVERIFY2(first.curvesKept >= 7, qPrintable(QString::number(first.curvesKept)));

        const QHash<KeptItemPicture*, qint64> afterFirst = keys();
        for (int n = 0; n < 3; ++n) {
            bandwindow::notch(f.row(3).gainKnob, -1);
            paintNow();
        }
        const Made turning = madeSince(afterFirst);
        QCOMPARE(turning.curves, 0);
        QCOMPARE(turning.lines, 0);
    }
};

QTEST_MAIN(tst_chartscales)
#include "tst_chartscales.moc"
