// The references of the X screen benchmarks, each a window of its own:
//   bench_reference_window                the reference chart with ten bands and
//                                         every computed layer at the program's
//                                         window size (start-up reference)
//   bench_reference_window chart W H      the same chart in a W x H window; each
//                                         wheel event on it is one notch (the
//                                         combined, filtered and band 3 curves
//                                         get new points)
//   bench_reference_window wheel W H      a minimal window that answers a wheel
//                                         event by showing the count of them
// Each stays up until it is told to end (SIGTERM, SIGINT) or after `seconds`
// (a fourth argument; a minute by default). The chart and wheel windows take
// the program's high-DPI settings, so they run at the program's screen scale,
// and print it ("scale S") once shown; the start-up reference keeps Qt's
// defaults.
#include "ReferenceChart.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <functional>

namespace {

// Turns the wheel events on a widget into calls of `onNotch`.
class WheelNotches : public QObject
{
public:
    explicit WheelNotches(std::function<void()> notch) : onNotch(std::move(notch)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        event->accept();
        onNotch();
        return true;
    }

private:
    std::function<void()> onNotch;
};

} // namespace

int main(int argc, char* argv[])
{
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (!mode.isEmpty()) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "1.0");
        qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1.0");
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
        QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    }
    QApplication app(argc, argv);
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    std::signal(SIGINT, [](int) { std::_Exit(0); });
    const auto printScale = [](QWidget* shown) {
        std::printf("scale %.6f\n", shown->devicePixelRatioF());
        std::fflush(stdout);
    };
    const QSize size =
        argc > 3 ? QSize(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt()) : QSize(1162, 721);
    const int seconds = argc > 4 ? QByteArray(argv[4]).toInt() : 60;
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);

    if (mode == QLatin1String("wheel")) {
        QWidget window;
        auto* label = new QLabel(QStringLiteral("0"), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(label);
        int count = 0;
        WheelNotches notches([&] { label->setText(QString::number(++count)); });
        window.installEventFilter(&notches);
        label->installEventFilter(&notches);
        window.resize(size);
        window.show();
        printScale(&window);
        return app.exec();
    }

    benchkit::ReferenceChart reference(10, true, true, true);
    WheelNotches notches([&] { reference.notch(); });
    if (mode == QLatin1String("chart"))
        reference.view->viewport()->installEventFilter(&notches);
    reference.view->resize(size);
    reference.view->show();
    if (!mode.isEmpty())
        printScale(reference.view);
    return app.exec();
}
