#include "core/shell/QuitSignalHandler.h"
#include "core/shell/SingleInstance.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/AppFont.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QStyle>

namespace {

void createWorkingFolders()
{
    QDir current = QDir::current();
    for (const char* name : {"Workspace_Config", "Target", "Frequency"}) {
        const QString folder = QString::fromLatin1(name);
        if (current.exists(folder))
            qDebug().noquote() << " 文件夹 " << folder << "已经存在,跳过创建";
        else if (current.mkdir(folder))
            qDebug().noquote() << "文件夹 " << folder << "创建成功 ";
        else
            qDebug().noquote() << " 无法创建文件夹 " << folder << ".";
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Logging out (SIGTERM), Ctrl+C and a closed terminal quit as the tray's
    // exit does, whenever they come: caught before anything can take time, and
    // handled once the event loop runs.
    QuitSignalHandler::catchEarly();

    // One instance per session, decided before anything else: a later start
    // hands "Activate" to the running one and ends without a window.
    // KO_INSTANCE_TAG keeps parallel test runs from seeing each other.
    const QString tag = qEnvironmentVariable("KO_INSTANCE_TAG");
    SingleInstance instance(SingleInstance::lockFilePath(QStringLiteral("KovalinOrvessaonlyOne") + tag),
                            QStringLiteral("KovalinOrvessaSocket") + tag);
    if (instance.claim() == SingleInstance::LaterInstance)
        return 0;

    // Nothing here draws with OpenGL; loading the GL stack under X costs
    // start-up time and memory. One set from outside is respected.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "1.0");
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1.0");
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);

    QApplication a(argc, argv);
    QuitSignalHandler quitSignals;
    quitSignals.install();
    QApplication::setApplicationName(QStringLiteral("KovalinOrvessa"));
    // Listening at once, a later start is answered while the window is still
    // being built; its message waits for the event loop.
    instance.listen();
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(fonts);
    QApplication::setWindowIcon(MainWindow::programIcon());

    qDebug() << a.style()->metaObject()->className();

    installApplicationFont(QStringLiteral(":ThirdPartyResources/fonts/SourceHanSansCN-Bold.ttf"));

    createWorkingFolders();

    // Before any widget exists: set later, it would style the whole window a
    // second time (every widget re-polished), the larger part of a start.
    a.setStyleSheet(MainWindow::applicationStyleSheet());

    QElapsedTimer clock;
    clock.start();
    // The flags given at construction: set afterwards, they would re-parent
    // the built window and style every widget in it once more.
    MainWindow w(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    w.show();
    qDebug() << "主窗口耗时: " << clock.nsecsElapsed() / 1000 << " 微秒";

    for (int i = 1; i < argc; ++i) {
        // Without a system tray the window stays up: hidden, it could only be
        // reached by starting the program again.
        if (qstrcmp(argv[i], "--autostart") == 0) {
            w.hideToTray();
            break;
        }
    }

    QObject::connect(&instance, &SingleInstance::activateRequested, &w, [&w] {
        const bool wasVisible = w.isVisible();
        w.showNormal();
        w.activateWindow();
        qDebug() << "Activate: window was visible" << wasVisible << "now visible" << w.isVisible() << "active"
                 << w.isActiveWindow();
    });

    QObject::connect(&a, SIGNAL(aboutToQuit()), &w, SLOT(onAboutToQuit()));
    QApplication::setQuitOnLastWindowClosed(false);
    return a.exec();
}
