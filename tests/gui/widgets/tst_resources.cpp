/*
 * Checks that the compiled-in resources the widgets depend on are present and usable. Every image
 * the style sheets name must decode at its expected size under both path spellings. The scroll bar
 * sheet must hold its vertical rules and give an 8 px bar. installApplicationFont must set the
 * application font from the bundled file, and leave the font alone when the file is missing.
 * QtTest runs slots in declaration order, so missingFontKeepsThePlatformFont starts from the font
 * that applicationFont installed.
 */
#include "gui/widgets/AppFont.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImageReader>
#include <QPixmap>
#include <QScrollBar>
#include <QtTest>

class TstResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registers both resource collections so the ':' paths in later slots resolve; this is
        // required when the collections are linked statically.
        Q_INIT_RESOURCE(resources);
        Q_INIT_RESOURCE(fonts);
    }

    // Every image the style sheets name, with the size of its place.
    void imagesLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        const QList<QPair<const char*, QSize>> images{
            {"1-checked.png", {22, 22}},
            {"1-unchecked.png", {22, 22}},
            {"2-checked.png", {22, 22}},
            {"2-unchecked.png", {22, 22}},
            {"unchecked_56.png", {22, 22}},
            {"ic-checkbox-open_1.png", {40, 20}},
            {"ic-checkbox-close_2_3.png", {40, 20}},
            {"zuo4.png", {80, 20}},
            {"you4.png", {80, 20}},
            {"kovalin-090.png", {213, 60}},
            {"setting.png", {25, 25}},
            {"ws_save.png", {25, 25}},
            {"reduce.png", {20, 20}},
            {"big.png", {20, 20}},
            {"small.png", {20, 20}},
            {"close.png", {20, 20}},
            {"add2.png", {25, 25}},
            {"close1.png", {20, 20}},
            {"add1.png", {18, 18}},
            {"down_arrow.png", {10, 6}},
            {"ArrowUpBold.png", {12, 12}},
            {"ArrowDownBold.png", {12, 12}},
            {"OK.png", {16, 16}},
            {"KV.png", {64, 64}},
        };
        // The file name is also the row name, so a failing row names its image.
        for (const auto& image : images)
            QTest::newRow(image.first) << QString::fromLatin1(image.first) << image.second;
    }
    void imagesLoad()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // Both spellings of the resource path are in use.
        for (const QString& prefix : {QStringLiteral(":ThirdPartyResources/images/"),
                                      QStringLiteral(":/ThirdPartyResources/images/")}) {
            // Uses QImageReader rather than a plain QImage load so errorString can explain a
            // failed read in the message.
            QImageReader reader(prefix + name);
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(prefix + name + QLatin1Char(' ') + reader.errorString()));
            // Compares exact sizes, so a scaled or replaced image fails here even though it
            // decodes.
            QCOMPARE(image.size(), size);
        }
    }

    void scrollBarSheet()
    {
        QFile f(QStringLiteral(":/ThirdPartyResources/qss/whiteScrollbar.qss"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString sheet = QString::fromUtf8(f.readAll());
        for (const char* rule :
             {"QScrollBar:vertical", "QScrollBar::handle:vertical", "QScrollBar::handle:vertical:hover",
              "QScrollBar::add-line:vertical", "QScrollBar::sub-line:vertical",
              "QScrollBar::add-page:vertical", "QScrollBar::sub-page:vertical"})
            QVERIFY2(sheet.contains(QLatin1String(rule)), rule);
        // Qt parses it: a widget with the sheet gets an 8 px wide bar.
        QScrollBar bar(Qt::Vertical);
        bar.setStyleSheet(sheet);
        // Polishing applies the style sheet now; without it, sizeHint would still come from the
        // platform style.
        bar.ensurePolished();
        QCOMPARE(bar.sizeHint().width(), 8);
    }

    void applicationFont()
    {
        QVERIFY(QFile::exists(QStringLiteral(":ThirdPartyResources/fonts/SourceHanSansCN-Bold.ttf")));
        // These two debug lines must be emitted; QtTest fails the slot if an expected message
        // never arrives.
        QTest::ignoreMessage(QtDebugMsg, "load font");
        QTest::ignoreMessage(QtDebugMsg, "a.setFont(gFont.font());");
        QVERIFY(
            installApplicationFont(QStringLiteral(":ThirdPartyResources/fonts/SourceHanSansCN-Bold.ttf")));
        QVERIFY(!gFont.family.isEmpty());
        const QFont app = QApplication::font();
        QCOMPARE(app.family(), gFont.family);
        // The application gets 9 pt while gFont.font() carries 20 px, so the application takes the
        // family but not the size.
        QCOMPARE(app.pointSize(), 9);
        QCOMPARE(app.hintingPreference(), QFont::PreferNoHinting);
        QCOMPARE(gFont.font().pixelSize(), 20);
        // QFontInfo reports the family actually resolved, so a name that is set but matches no
        // loaded font fails here.
        QCOMPARE(QFontInfo(app).family(), gFont.family);
        // The family covers Chinese as well as Latin.
        QVERIFY(QFontMetrics(app).inFont(QChar(0x6587)));
        QVERIFY(QFontMetrics(app).inFont(QLatin1Char('K')));
    }

    void missingFontKeepsThePlatformFont()
    {
        const QFont before = QApplication::font();
        // The failure path logs a different line from the success path.
        QTest::ignoreMessage(QtDebugMsg, "Can not load font");
        QVERIFY(!installApplicationFont(QStringLiteral(":ThirdPartyResources/fonts/none.ttf")));
        // Compares the whole QFont, so any change of family, size or hinting fails.
        QCOMPARE(QApplication::font(), before);
    }
};

QTEST_MAIN(TstResources)
#include "tst_resources.moc"
