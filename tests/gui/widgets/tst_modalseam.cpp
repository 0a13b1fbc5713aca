#include "gui/widgets/ModalSeam.h"
#include "support/ModalAnswers.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <functional>

namespace {

// Answers the real open dialog (no hook) once it is up: waits until its folder
// is listed, paints it as the screen would, notes what it shows, then answers.
// Whatever modal window is still up a few seconds later (a warning over the
// dialog, a dialog that never came or was not closed) is closed, so a test
// fails rather than hangs. Lives across the question.
class RealOpenAnswer
{
public:
    explicit RealOpenAnswer(std::function<void(QFileDialog*)> answer) : answer(std::move(answer))
    {
        QObject::connect(&poll, &QTimer::timeout, [this] { tryAnswer(); });
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (auto* stuck = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                stuck->reject();
        });
        poll.start(10);
        watchdog.start(5000);
    }

    QString caption;
    QStringList filters;
    QString folder;
    QString typed;
    bool painted = false;
    bool headerShown = false;
    // The icons the dialog painted: their scaled pictures are kept in the pixmap
    // cache under these keys.
    QList<qint64> iconKeys;

private:
    void tryAnswer()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        painted = QTest::qWaitFor([list] { return list->model()->rowCount(list->rootIndex()) > 0; }, 3000);
        QTest::qWait(50);
        dialog->grab();
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            iconKeys << list->model()
                            ->index(row, 0, list->rootIndex())
                            .data(Qt::DecorationRole)
                            .value<QIcon>()
                            .cacheKey();
        for (const QToolButton* button : dialog->findChildren<QToolButton*>())
            iconKeys << button->icon().cacheKey();
        // the name column's header, its picture taken as the header takes it
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        headerShown = tree->isVisible() && tree->header()->isVisible();
        const QVariant header = tree->model()->headerData(0, Qt::Horizontal, Qt::DecorationRole);
        QIcon headerIcon = qvariant_cast<QIcon>(header);
        if (headerIcon.isNull())
            headerIcon = qvariant_cast<QPixmap>(header);
        iconKeys << headerIcon.pixmap(16).cacheKey();
        caption = dialog->windowTitle();
        filters = dialog->nameFilters();
        folder = dialog->directory().absolutePath();
        typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        answer(dialog);
    }

    std::function<void(QFileDialog*)> answer;
    QTimer poll;
    QTimer watchdog;
};

void typeAndOpen(QFileDialog* dialog, const QString& name)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

QTemporaryDir* folderWithFiles(const QStringList& names)
{
    auto* dir = new QTemporaryDir;
    for (const QString& name : names) {
        QFile file(dir->filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("x\n");
    }
    return dir;
}

} // namespace

// The seam every modal question goes through: a test's answers reach the
// caller exactly as the user's would, and the hooks go when the test does.
class tst_modalseam : public QObject
{
    Q_OBJECT
private slots:
    void messageBoxButtonIsTheResult()
    {
        ModalAnswers answers;
        answers.clickButton(QMessageBox::No);
        QMessageBox box(QMessageBox::Question, "Title", "Sure?", QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(ModalSeam::exec(&box), int(QMessageBox::No));
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(answers.asked[0].text, QStringLiteral("Sure?"));
        QVERIFY(!box.isVisible());
    }

    void escapeAndUnansweredAreRejected()
    {
        ModalAnswers answers;
        answers.answerDialog([](QDialog* d) {
            QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        QDialog first;
        QCOMPARE(ModalSeam::exec(&first), int(QDialog::Rejected));
        QDialog second;
        QCOMPARE(ModalSeam::exec(&second), int(QDialog::Rejected));
        QCOMPARE(answers.unanswered, 1);
    }

    void dialogCanBeFilledBeforeAccepting()
    {
        ModalAnswers answers;
        answers.answerDialog([](QDialog* d) {
            QTest::keyClicks(d->findChild<QLineEdit*>(), "abc");
            d->accept();
            return d->result();
        });
        QDialog dialog;
        auto* edit = new QLineEdit(&dialog);
        QCOMPARE(ModalSeam::exec(&dialog), int(QDialog::Accepted));
        QCOMPARE(edit->text(), QStringLiteral("abc"));
    }

    void chosenMenuEntryFiresLikeThePopup()
    {
        ModalAnswers answers;
        answers.chooseMenuEntry("Two");
        QMenu menu;
        menu.addAction("One");
        QAction* two = menu.addAction("Two");
        QSignalSpy fired(two, &QAction::triggered);
        QSignalSpy reported(&menu, &QMenu::triggered);
        QCOMPARE(ModalSeam::execMenu(&menu, QPoint()), two);
        QCOMPARE(fired.count(), 1);
        QCOMPARE(reported.count(), 1);
        QCOMPARE(answers.menusShown.value(0), QStringList({"One", "Two"}));
        QCOMPARE(ModalSeam::execMenu(&menu, QPoint()), nullptr); // no answer left: dismissed
        QCOMPARE(fired.count(), 1);
    }

    void fileQuestionsAreAnsweredAndRecorded()
    {
        ModalAnswers answers;
        answers.answerFile("/tmp/x.txt");
        QCOMPARE(ModalSeam::openFileName(nullptr, "Open", "C:/", "*.txt"), QStringLiteral("/tmp/x.txt"));
        QCOMPARE(ModalSeam::existingDirectory(nullptr, "Folder", "."), QString()); // Cancel
        QCOMPARE(answers.filesAsked.size(), 2);
        QVERIFY(answers.filesAsked[0].kind == ModalSeam::FileKind::Open);
        QCOMPARE(answers.filesAsked[0].filter, QStringLiteral("*.txt"));
        QVERIFY(answers.filesAsked[1].kind == ModalSeam::FileKind::Folder);
    }

    // Without a hook the real open dialog asks; each question is asked as by a
    // new dialog (its caption, filter and folder, nothing typed from last time),
    // and the answer is the file opened, or nothing on Cancel.
    void realOpenDialogAsksEachQuestionAnew()
    {
        QVERIFY(!ModalSeam::setFileHook({}));
        QScopedPointer<QTemporaryDir> txt(folderWithFiles({"a.txt", "b.txt"}));
        QScopedPointer<QTemporaryDir> csv(folderWithFiles({"c.csv", "d.txt"}));
        QWidget parent;
        {
            RealOpenAnswer seen([](QFileDialog* d) { typeAndOpen(d, "b.txt"); });
            QCOMPARE(ModalSeam::openFileName(nullptr, "Open TXT", txt->path(), "TXT Files (*.txt)"),
                     txt->filePath("b.txt"));
            QVERIFY(seen.painted);
            QCOMPARE(seen.caption, QStringLiteral("Open TXT"));
            QCOMPARE(seen.filters, QStringList{"TXT Files (*.txt)"});
            QCOMPARE(seen.folder, QDir(txt->path()).absolutePath());
            QCOMPARE(seen.typed, QString());
        }
        {
            RealOpenAnswer seen([](QFileDialog* d) { d->reject(); });
            QCOMPARE(ModalSeam::openFileName(nullptr, "Again", txt->path(), "TXT Files (*.txt)"), QString());
            QCOMPARE(seen.caption, QStringLiteral("Again"));
            QCOMPARE(seen.typed, QString()); // not the b.txt opened last time
        }
        {
            // Another caller's question, with its own folder and filters.
            RealOpenAnswer seen([](QFileDialog* d) { typeAndOpen(d, "c.csv"); });
            QCOMPARE(ModalSeam::openFileName(&parent, "Curve", csv->path(), "CSV (*.csv);;Text (*.txt)"),
                     csv->filePath("c.csv"));
            QCOMPARE(seen.filters, QStringList({"CSV (*.csv)", "Text (*.txt)"}));
            QCOMPARE(seen.folder, QDir(csv->path()).absolutePath());
        }
        {
            // A folder left out: the one the last dialog was in, as a new dialog opens.
            RealOpenAnswer seen([](QFileDialog* d) { typeAndOpen(d, "d.txt"); });
            QCOMPARE(ModalSeam::openFileName(nullptr, "Open TXT", QString(), "TXT Files (*.txt)"),
                     csv->filePath("d.txt"));
            QCOMPARE(seen.folder, QDir(csv->path()).absolutePath());
            QCOMPARE(seen.typed, QString());
        }
        {
            // A file's path opens its folder with the file named.
            RealOpenAnswer seen([](QFileDialog* d) { static_cast<QDialog*>(d)->accept(); });
            QCOMPARE(
                ModalSeam::openFileName(nullptr, "Open TXT", txt->filePath("a.txt"), "TXT Files (*.txt)"),
                txt->filePath("a.txt"));
            QCOMPARE(seen.folder, QDir(txt->path()).absolutePath());
            QCOMPARE(seen.typed, QStringLiteral("a.txt"));
        }
    }

    // The kept dialog's name field starts each question with nothing to undo,
    // as a new one does: its undo history held every path typed into it, one
    // step per character typed and one per character cleared, for good.
    void keptNameFieldForgetsEarlierQuestions()
    {
        QVERIFY(!ModalSeam::setFileHook({}));
        QScopedPointer<QTemporaryDir> dir(folderWithFiles({"a.txt"}));
        for (int question = 0; question < 4; ++question) {
            bool undoable = true;
            RealOpenAnswer seen([&undoable, &dir](QFileDialog* d) {
                auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                undoable = edit->isUndoAvailable();
                QTest::keyClicks(edit, QStringLiteral("a.txt"));
                QTest::keyClick(edit, Qt::Key_Return);
            });
            QCOMPARE(ModalSeam::openFileName(nullptr, "Open TXT", dir->path(), "TXT Files (*.txt)"),
                     dir->filePath("a.txt"));
            QVERIFY2(!undoable, qPrintable(QStringLiteral("question %1").arg(question)));
        }
    }

    // Asked again and again, the open dialog paints the same icons each time, so
    // the pictures of them scaled to size that the pixmap cache keeps are found
    // again. A new dialog for each question made new icons, and each import left
    // ~9 KB of pictures in the cache that nothing drew again; the name column's
    // header made a new picture each time it was painted, kept dialog or not.
    void repeatedOpenDialogsPaintTheSameIcons()
    {
        QVERIFY(!ModalSeam::setFileHook({}));
        QScopedPointer<QTemporaryDir> dir(folderWithFiles({"a.txt", "b.txt", "c.csv"}));
        QVERIFY(QDir(dir->path()).mkdir("folder"));
        QList<QList<qint64>> shown;
        for (int i = 0; i < 6; ++i) {
            RealOpenAnswer seen([i](QFileDialog* d) {
                if (i % 2)
                    typeAndOpen(d, "a.txt");
                else
                    d->reject();
            });
            const QString chosen = ModalSeam::openFileName(nullptr, "Open", dir->path(), "All (*)");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(seen.painted);
            QCOMPARE(chosen, i % 2 ? dir->filePath("a.txt") : QString());
            QVERIFY(seen.iconKeys.size() > 4); // the list's, the tool buttons' and the header's
            QVERIFY(seen.headerShown);
            shown << seen.iconKeys;
        }
        for (const QList<qint64>& keys : shown)
            QCOMPARE(keys, shown.first());
    }

    // The save and folder dialogs too: asked again and again, each paints the
    // same icons.
    void repeatedFileDialogsPaintTheSameIcons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("save") << int(ModalSeam::FileKind::Save);
        QTest::newRow("folder") << int(ModalSeam::FileKind::Folder);
    }
    void repeatedFileDialogsPaintTheSameIcons()
    {
        QFETCH(int, kind);
        const bool save = kind == int(ModalSeam::FileKind::Save);
        QVERIFY(!ModalSeam::setFileHook({}));
        QScopedPointer<QTemporaryDir> dir(folderWithFiles({"a.txt", "b.txt"}));
        QVERIFY(QDir(dir->path()).mkdir("folder"));
        QList<QList<qint64>> shown;
        for (int i = 0; i < 6; ++i) {
            RealOpenAnswer seen([i, save](QFileDialog* d) {
                if (i % 2 == 0)
                    d->reject();
                else if (save)
                    typeAndOpen(d, "new.txt");
                else
                    static_cast<QDialog*>(d)->accept();
            });
            const QString chosen = save ? ModalSeam::saveFileName(nullptr, "Save", dir->path(), "TXT (*.txt)")
                                        : ModalSeam::existingDirectory(nullptr, "Folder", dir->path());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(seen.painted);
            QCOMPARE(chosen, i % 2 == 0 ? QString() : save ? dir->filePath("new.txt") : dir->path());
            QVERIFY(seen.iconKeys.size() > 2);
            QVERIFY(seen.headerShown);
            shown << seen.iconKeys;
        }
        for (const QList<qint64>& keys : shown)
            QCOMPARE(keys, shown.first());
    }

    // A kept dialog asked again and again gathers nothing: each showing and
    // hiding gave its name completer's list a new item delegate, ~1.4 KB an
    // import kept for good.
    void repeatedQuestionsLeaveNothingBehind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("open") << int(ModalSeam::FileKind::Open);
        QTest::newRow("save") << int(ModalSeam::FileKind::Save);
        QTest::newRow("folder") << int(ModalSeam::FileKind::Folder);
    }
    void repeatedQuestionsLeaveNothingBehind()
    {
        QFETCH(int, kind);
        QVERIFY(!ModalSeam::setFileHook({}));
        QScopedPointer<QTemporaryDir> dir(folderWithFiles({"a.txt", "b.txt"}));
        QVERIFY(QDir(dir->path()).mkdir("folder"));
        QPointer<QFileDialog> dialog;
        const auto objects = [&dialog] {
            int n = dialog->findChildren<QObject*>().size();
            for (QCompleter* completer : dialog->findChildren<QCompleter*>())
                n += completer->popup()->findChildren<QObject*>().size();
            return n;
        };
        QVector<int> counts;
        for (int i = 0; i < 6; ++i) {
            RealOpenAnswer seen([i, kind, &dialog](QFileDialog* d) {
                dialog = d;
                if (i % 2 == 0)
                    d->reject();
                else if (kind == int(ModalSeam::FileKind::Folder))
                    static_cast<QDialog*>(d)->accept();
                else
                    typeAndOpen(d, kind == int(ModalSeam::FileKind::Save) ? "new.txt" : "a.txt");
            });
            const QString chosen = kind == int(ModalSeam::FileKind::Open)
                                       ? ModalSeam::openFileName(nullptr, "Open", dir->path(), "All (*)")
                                   : kind == int(ModalSeam::FileKind::Save)
                                       ? ModalSeam::saveFileName(nullptr, "Save", dir->path(), "All (*)")
                                       : ModalSeam::existingDirectory(nullptr, "Folder", dir->path());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(seen.painted);
            QCOMPARE(chosen.isEmpty(), i % 2 == 0);
            QVERIFY(dialog);
            counts << objects();
        }
        // as after the first question, each time
        const auto text = [](const QVector<int>& values) {
            QStringList out;
            for (int v : values)
                out << QString::number(v);
            return out.join(' ');
        };
        QVERIFY2(counts == QVector<int>(counts.size(), counts.first()),
                 qPrintable("objects " + text(counts)));
    }

    // Each save and folder question as a new dialog asks it: its caption,
    // filter and folder, a file's name from the path given, nothing typed
    // from last time, and still a save or folder dialog after the others.
    void realSaveAndFolderDialogsAskEachQuestionAnew()
    {
        QVERIFY(!ModalSeam::setFileHook({}));
        QScopedPointer<QTemporaryDir> one(folderWithFiles({"a.txt"}));
        QScopedPointer<QTemporaryDir> two(folderWithFiles({"c.csv"}));
        QVERIFY(QDir(two->path()).mkdir("sub"));
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        const auto noteMode = [&mode](QFileDialog* d) { mode = d->acceptMode(); };
        {
            RealOpenAnswer seen([&](QFileDialog* d) {
                noteMode(d);
                typeAndOpen(d, "x.txt");
            });
            QCOMPARE(ModalSeam::saveFileName(nullptr, "Save TXT", one->path(), "TXT (*.txt)"),
                     one->filePath("x.txt"));
            QCOMPARE(seen.caption, QStringLiteral("Save TXT"));
            QCOMPARE(seen.filters, QStringList{"TXT (*.txt)"});
            QCOMPARE(seen.folder, QDir(one->path()).absolutePath());
            QCOMPARE(mode, QFileDialog::AcceptSave);
        }
        {
            RealOpenAnswer seen([](QFileDialog* d) { static_cast<QDialog*>(d)->accept(); });
            QCOMPARE(ModalSeam::existingDirectory(nullptr, "Folder", two->path()), two->path());
            QCOMPARE(seen.caption, QStringLiteral("Folder"));
            QCOMPARE(seen.folder, QDir(two->path()).absolutePath());
        }
        {
            // A path not yet there: its folder, its name typed; not x.txt from last time.
            RealOpenAnswer seen([&](QFileDialog* d) {
                noteMode(d);
                d->reject();
            });
            QCOMPARE(ModalSeam::saveFileName(nullptr, "Save CSV", two->filePath("new.csv"), "CSV (*.csv)"),
                     QString());
            QCOMPARE(seen.caption, QStringLiteral("Save CSV"));
            QCOMPARE(seen.filters, QStringList{"CSV (*.csv)"});
            QCOMPARE(seen.folder, QDir(two->path()).absolutePath());
            QCOMPARE(seen.typed, QStringLiteral("new.csv"));
            QCOMPARE(mode, QFileDialog::AcceptSave);
        }
        {
            // The open dialog is still one for opening.
            RealOpenAnswer seen([&](QFileDialog* d) {
                noteMode(d);
                d->reject();
            });
            QCOMPARE(ModalSeam::openFileName(nullptr, "Open", one->path(), "TXT (*.txt)"), QString());
            QCOMPARE(mode, QFileDialog::AcceptOpen);
            QCOMPARE(seen.typed, QString());
        }
        {
            // No folder given: the one the last dialog was left in.
            RealOpenAnswer seen([](QFileDialog* d) { d->reject(); });
            QCOMPARE(ModalSeam::existingDirectory(nullptr, "Folder", QString()), QString());
            QCOMPARE(seen.folder, QDir(one->path()).absolutePath());
            QCOMPARE(seen.typed, QString());
        }
    }

    // Between questions a kept dialog does no work when files come and go in
    // its folder (its file model read the whole folder again, in a thread of
    // its own, each time one was made or replaced there), and the next
    // question in that folder lists it as it is then.
    void hiddenDialogsLeaveTheirFolderAlone()
    {
        QVERIFY(!ModalSeam::setFileHook({}));
        QScopedPointer<QTemporaryDir> dir(folderWithFiles({"a.txt", "gone.txt"}));
        QScopedPointer<QTemporaryDir> other(folderWithFiles({"x.txt"}));
        {
            // the path typed in full, from another folder: its folder is completed
            RealOpenAnswer seen([&dir](QFileDialog* d) {
                auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QTest::keyClicks(edit, dir->filePath("a.txt"));
                QTest::keyClick(edit, Qt::Key_Return);
            });
            QCOMPARE(ModalSeam::openFileName(nullptr, "Open", other->path(), "All (*)"),
                     dir->filePath("a.txt"));
            QVERIFY(seen.painted);
        }
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (d && d->fileMode() == QFileDialog::ExistingFile)
                dialog = d;
        }
        QVERIFY(dialog && !dialog->isVisible());
        auto* model = dialog->findChild<QFileSystemModel*>();
        QVERIFY(model);
        QTest::qWait(500); // what it reads as it is put away
        QSignalSpy read(model, &QFileSystemModel::directoryLoaded);
        // a file made, one replaced as a safe save does, one removed
        QFile made(dir->filePath("b.txt"));
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        QFile replacement(dir->filePath("a.txt.new"));
        QVERIFY(replacement.open(QIODevice::WriteOnly));
        replacement.close();
        QVERIFY(QFile::remove(dir->filePath("a.txt")));
        QVERIFY(QFile::rename(dir->filePath("a.txt.new"), dir->filePath("a.txt")));
        QVERIFY(QFile::remove(dir->filePath("gone.txt")));
        QTest::qWait(1500);
        QCOMPARE(read.count(), 0);

        QStringList listed;
        RealOpenAnswer seen([&listed](QFileDialog* d) {
            auto* list = d->findChild<QListView*>(QStringLiteral("listView"));
            const auto names = [list] {
                QStringList out;
                for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                    out << list->model()->index(row, 0, list->rootIndex()).data().toString();
                out.sort();
                return out;
            };
            // what a slow listing has by then is compared below
            (void)QTest::qWaitFor([&] { return names() == QStringList({"a.txt", "b.txt"}); }, 3000);
            listed = names();
            d->reject();
        });
        QCOMPARE(ModalSeam::openFileName(nullptr, "Open", dir->path(), "All (*)"), QString());
        QCOMPARE(listed, QStringList({"a.txt", "b.txt"}));
    }

    // The kept dialogs, one of each kind (their file models run a thread),
    // are gone before the application object is.
    void openDialogGoesWhenTheApplicationQuits()
    {
        QVERIFY(!ModalSeam::setFileHook({}));
        QScopedPointer<QTemporaryDir> dir(folderWithFiles({"a.txt"}));
        const auto dialogs = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                n += qobject_cast<QFileDialog*>(w) != nullptr;
            return n;
        };
        {
            RealOpenAnswer seen([](QFileDialog* d) { d->reject(); });
            QCOMPARE(ModalSeam::openFileName(nullptr, "Open", dir->path(), "All (*)"), QString());
        }
        {
            RealOpenAnswer seen([](QFileDialog* d) { d->reject(); });
            QCOMPARE(ModalSeam::saveFileName(nullptr, "Save", dir->path(), "All (*)"), QString());
        }
        {
            QVERIFY(QDir(dir->path()).mkdir("folder"));
            RealOpenAnswer seen([](QFileDialog* d) { d->reject(); });
            QCOMPARE(ModalSeam::existingDirectory(nullptr, "Folder", dir->path()), QString());
        }
        QCOMPARE(dialogs(), 3);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QCOMPARE(dialogs(), 0);
    }

    void hooksGoWithTheTest()
    {
        {
            ModalAnswers outer;
            {
                ModalAnswers inner;
                inner.answerFile("inner");
                QCOMPARE(ModalSeam::saveFileName(nullptr, "", ""), QStringLiteral("inner"));
            }
            outer.answerFile("outer");
            QCOMPARE(ModalSeam::saveFileName(nullptr, "", ""), QStringLiteral("outer"));
        }
        // No hook left: the previous (empty) ones are back.
        QVERIFY(!ModalSeam::setFileHook({}));
        QVERIFY(!ModalSeam::setDialogHook({}));
        QVERIFY(!ModalSeam::setMenuHook({}));
    }
};

QTEST_MAIN(tst_modalseam)
#include "tst_modalseam.moc"
