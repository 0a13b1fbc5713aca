// Where the real-path benchmark points the mouse: run under the same X screen
// as the program, in a copy of the program's working folder, it builds the
// main window as the program does and prints, in window coordinates:
//   scale S           the screen scale (device pixels per window coordinate)
//   window W H
//   knob X Y          the centre of band 3's gain knob
//   chart X Y W H     the chart view
//   import X Y      the centre of the Import button
//   row I X Y         the centre of each local configuration row wholly in view
// Usage: bench_realpath_geometry FOLDER
#include "BenchKit.h"

#include "gui/sidebar/CustomRadioButton.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/Balance1.h"
#include "support/MainWindowTestAccess.h"

#include <QApplication>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

namespace {

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2 || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "usage: bench_realpath_geometry FOLDER (on an X screen)\n");
        return 1;
    }
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    qInstallMessageHandler(benchkit::dropMessage);
    QTemporaryDir dir;
    copyFolder(QString::fromLocal8Bit(argv[1]), dir.path());
    benchkit::enterWorkingFolder(dir);

    MainWindow w;
    w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    w.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    connectThread->setRunning(false);
    connectThread->wait();

    std::printf("scale %.6f\n", w.devicePixelRatioF());
    std::printf("window %d %d\n", w.width(), w.height());
    QWidget* knob = MainWindowTestAccess::ui(w)->bandRow(3).gainKnob;
    const QPoint k = knob->mapTo(&w, knob->rect().center());
    std::printf("knob %d %d\n", k.x(), k.y());
    const QPoint c = MainWindowTestAccess::chartView(w)->mapTo(&w, QPoint(0, 0));
    std::printf("chart %d %d %d %d\n", c.x(), c.y(), MainWindowTestAccess::chartView(w)->width(),
                MainWindowTestAccess::chartView(w)->height());
    QWidget* import = MainWindowTestAccess::ui(w)->importToolButton;
    const QPoint m = import->mapTo(&w, import->rect().center());
    std::printf("import %d %d\n", m.x(), m.y());
    const QList<CustomRadioButton*>& rows = MainWindowTestAccess::ui(w)->widget->localRadios();
    for (int i = 0; i < rows.size(); ++i) {
        const QRegion seen = rows[i]->visibleRegion();
        if (seen.isEmpty() || seen.boundingRect() != rows[i]->rect())
            continue;
        const QPoint r = rows[i]->mapTo(&w, rows[i]->rect().center());
        std::printf("row %d %d %d\n", i, r.x(), r.y());
    }
    std::fflush(stdout);
    std::_Exit(0); // no quit: the window would write its files back
}
