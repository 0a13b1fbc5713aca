/*
 * Checks SteadyHeaderModel as a proxy over a QFileSystemModel. It must hand out one unchanging
 * section-0 header picture, pass every other header value through as is, and paint the same tree
 * header. pictureKey reduces that picture to a pixmap cache key so two calls can be told apart;
 * headerOf renders a header to compare.
 */
#include "gui/widgets/SteadyHeaderModel.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

// A file list's header over the steady model: painted as over the file model
// itself, its picture the same one each time it is asked for.
class tst_steadyheadermodel : public QObject
{
    Q_OBJECT

    static QImage headerOf(QAbstractItemModel* model, const QModelIndex& root)
    {
        QTreeView view;
        view.setModel(model);
        view.setRootIndex(root);
        view.resize(400, 200);
        view.show();
        // A null image when the window is never exposed makes the caller's isNull check fail.
        if (!QTest::qWaitForWindowExposed(&view))
            return QImage();
        return view.header()->grab().toImage();
    }

    static qint64 pictureKey(const QAbstractItemModel& model)
    {
        const QVariant value = model.headerData(0, Qt::Horizontal, Qt::DecorationRole);
        // The decoration may arrive as a QIcon or a QPixmap, so a pixmap is wrapped in an icon
        // before both are reduced to a 16 px pixmap's key.
        QIcon icon = qvariant_cast<QIcon>(value);
        if (icon.isNull())
            icon = qvariant_cast<QPixmap>(value);
        return icon.pixmap(16).cacheKey();
    }

private slots:
    void paintsAsTheFileModelWithOnePicture()
    {
        QTemporaryDir dir;
        // One file gives the model a row under the root, so the header has content beside it.
        QFile(dir.filePath("a.txt")).open(QIODevice::WriteOnly);
        QFileSystemModel files;
        const QModelIndex root = files.setRootPath(dir.path());
        SteadyHeaderModel steady;
        steady.setSourceModel(&files);

        QVERIFY(files.headerData(0, Qt::Horizontal, Qt::DecorationRole).isValid());
        QVERIFY(pictureKey(files) != pictureKey(files)); // the file model's, new each time
        QCOMPARE(pictureKey(steady), pictureKey(steady));
        // the other sections and roles as they are
        for (int role : {int(Qt::DisplayRole), int(Qt::TextAlignmentRole), int(Qt::DecorationRole)})
            for (int section = 0; section < files.columnCount(); ++section)
                if (role != Qt::DecorationRole || section > 0)
                    QCOMPARE(steady.headerData(section, Qt::Horizontal, role),
                             files.headerData(section, Qt::Horizontal, role));

        const QImage plain = headerOf(&files, root);
        QVERIFY(!plain.isNull());
        QCOMPARE(headerOf(&steady, steady.mapFromSource(root)), plain);
    }
};

QTEST_MAIN(tst_steadyheadermodel)
#include "tst_steadyheadermodel.moc"
