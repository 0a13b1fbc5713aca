// The reference for start-up: a minimal Qt Charts window holding what the
// program's chart holds with ten bands and every computed layer shown (see
// ReferenceChart.h), at the program's window size. Stays up until it is told
// to end (SIGTERM, SIGINT) or after a minute.
#include "ReferenceChart.h"

#include <QApplication>
#include <QTimer>

#include <csignal>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    std::signal(SIGINT, [](int) { std::_Exit(0); });
    benchkit::ReferenceChart reference(10, true, true, true);
    reference.view->resize(1162, 721);
    reference.view->show();
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
