/*
 * Starts the Qt application, shows the main window and runs the event loop.
 */
#include "shell/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KovalinOrvessa"));
    MainWindow w;
    w.show();
    return app.exec();
}
