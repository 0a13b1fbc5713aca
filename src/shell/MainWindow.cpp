/*
 * Sets the main window's title and its starting 1280 by 800 size.
 */
#include "MainWindow.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("KovalinOrvessa"));
    resize(1280, 800);
}

MainWindow::~MainWindow() = default;
