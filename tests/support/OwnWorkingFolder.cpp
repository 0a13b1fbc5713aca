// Every test runs in an empty folder of its own: the program and the tests
// write, and some tests remove, files in the current folder. ctest's runner
// (run-in-tempdir.sh) makes one and names it in KO_TEST_DIR; a test started by
// hand anywhere else moves into a fresh temporary folder here, before main().
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

struct OwnWorkingFolder
{
    OwnWorkingFolder()
    {
        const QByteArray given = qgetenv("KO_TEST_DIR");
        if (!given.isEmpty() &&
            QDir(QString::fromLocal8Bit(given)).canonicalPath() == QDir::current().canonicalPath())
            return;
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ko-test.XXXXXX"));
        if (!folder->isValid() || !QDir::setCurrent(folder->path())) {
            std::fprintf(stderr, "no working folder of its own for this test\n");
            std::abort();
        }
        // Nor does a log-in entry land in the user's own desktop configuration.
        config = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ko-test-config.XXXXXX"));
        qputenv("XDG_CONFIG_HOME", config->path().toLocal8Bit());
        std::fprintf(stderr, "working in %s\n", qPrintable(folder->path()));
    }
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QTemporaryDir> config;
};

const OwnWorkingFolder ownWorkingFolder;

} // namespace
