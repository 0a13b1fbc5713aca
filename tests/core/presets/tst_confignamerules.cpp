/*
 * Checks the rules for naming equalizer configurations: which text an editor accepts, how a
 * clashing name gets "(1)" appended, which existing names a device name is compared with for each
 * family and path, how a local name's "&" is stored and shown, and when the device has no room
 * left. The helpers in the anonymous namespace set up shared state: loadLocal writes the left and
 * right local JSON files and loads the stores from them, and setDeviceNames fills the device slots
 * and counts. namesIn and storeNames read names back so files and stores can be compared with the
 * expected list. init clears the shared device state, stores, family tag and counts before each
 * row, so no row sees names left by another.
 */
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/ConfigNameRules.h"
#include "core/presets/DeviceConfigList.h"
#include "core/presets/LocalConfigFiles.h"

#include "support/TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// A local configuration file holding `names` (as stored), every band the default one.
QByteArray localFile(const QStringList& names)
{
    // Each element carries its position as "index", the name exactly as given (so a row can hold a
    // single or a doubled "&"), and a fixed "eq_gain" value.
    QJsonArray array;
    for (int i = 0; i < names.size(); ++i) {
        QJsonObject o;
        o.insert("index", i);
        o.insert("config_name", names.at(i));
        o.insert("eq_gain", "1 0");
        array.append(o);
    }
    return QJsonDocument(array).toJson();
}

// The same names go to the left and the right file before the stores are loaded from them, so
// files and stores agree before a rename is checked. QDir::mkpath creates the relative directory
// under the working directory and does nothing if it already exists.
void loadLocal(const QStringList& names)
{
    QDir().mkpath(QStringLiteral("Workspace_Config"));
    writeBytes(eqConfigFilePath, localFile(names));
    writeBytes(eqConfigFilePath_R, localFile(names));
    loadEqConfigFiles();
}

// Reads the config_name of every array element in file order. A file that does not parse gives a
// null document whose array is empty, so the result is then an empty list.
QStringList namesIn(const QString& path)
{
    QStringList names;
    for (const QJsonValue& v : QJsonDocument::fromJson(fileBytes(path)).array())
        names << v.toObject().value("config_name").toString();
    return names;
}

// store is read as an array of count pointers and each one is dereferenced, so count must not
// exceed the entries the store holds.
QStringList storeNames(EqConfig* const* store, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << store[i]->config_name;
    return names;
}

// Every slot up to DeviceConfigCapacity is written on both sides: QStringList::value returns an
// empty string past the end of a list, so slots beyond the given names are cleared rather than
// keeping names from an earlier row. Both counts are then set to count, which may be smaller than
// the number of names given.
void setDeviceNames(const QString& tag, const QStringList& left, const QStringList& right, int count)
{
    setDeviceFamilyTag(tag);
    for (int slot = 0; slot < DeviceConfigCapacity; ++slot) {
        deviceConfigs[slot]->config_name = left.value(slot);
        deviceConfigs_R[slot]->config_name = right.value(slot);
    }
    setDeviceConfigCounts(count, count);
}

} // namespace

// Configuration names: what an editor admits, the one rule that keeps a name
// apart from those in use, the lists it is checked against, the two "&"
// forms, renames in the stores and files, and the device's room.
class tst_confignamerules : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        DeviceState::resetAll();
        allocateDeviceConfigStores();
        setDeviceFamilyTag(QString());
        setDeviceConfigCounts(0, 0);
    }

    // The name is checked against the first list, and the second one when it is not empty. A clash
    // appends "(1)" again instead of counting up: Rock already taken gives Rock(1), and with both
    // A and A(1) taken, A gives A(1)(1) whichever of the two comes first.
    void unique_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("free") << QStringList{"A", "B"} << QStringList() << "C"
                              << "C";
        QTest::newRow("taken once") << QStringList{"Rock", "Jazz"} << QStringList() << "Rock"
                                    << "Rock(1)";
        QTest::newRow("A then A(1)") << QStringList{"A", "A(1)"} << QStringList() << "A"
                                     << "A(1)(1)";
        QTest::newRow("A(1) then A") << QStringList{"A(1)", "A"} << QStringList() << "A"
                                     << "A(1)(1)";
        QTest::newRow("passed names are not looked at again")
            << QStringList{"B(1)(1)", "B", "B(1)"} << QStringList() << "B"
            << "B(1)(1)";
        QTest::newRow("device slots A(1)(1), A(1), A")
            << QStringList{"A(1)(1)", "A(1)", "A"} << QStringList() << "A"
            << "A(1)(1)";
        // Names are compared exactly, so "bass" does not block "Bass".
        QTest::newRow("case matters") << QStringList{"bass"} << QStringList() << "Bass"
                                      << "Bass";
        // The second list is checked after the first: X clashes in the first and becomes X(1),
        // which then clashes in the second, giving X(1)(1).
        QTest::newRow("second list after the first") << QStringList{"X"} << QStringList{"X(1)"} << "X"
                                                     << "X(1)(1)";
        // A default-style name gets no special treatment: Config2 already present gives
        // Config2(1).
        QTest::newRow("Config2 after a delete")
            << QStringList{"Default", "Config2"} << QStringList() << "Config2"
            << "Config2(1)";
    }
    void unique()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, name);
        // The second list is passed only when it has names, so most rows check against a single
        // list.
        QList<QStringList> lists{first};
        if (!second.isEmpty())
            lists << second;
        QTEST(ConfigNameRules::unique(name, lists), "result");
    }

    // The rows mark out the accepted set: printable ASCII other than the blank, the listed
    // full-width signs, and the empty string. A blank or Chinese characters are refused, and the
    // length is capped at fifteen, so sixteen letters fail.
    void admits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("letters, digits, punctuation") << "Bass_2!" << true;
        QTest::newRow("every printable but the blank") << "~`@#$%^&*()-_=+" << true;
        QTest::newRow("brackets and quotes") << "[]{}|;:'\",.<>?/" << true;
        QTest::newRow("full-width signs") << QString::fromUtf8("！—￥") << true;
        QTest::newRow("ampersand") << "R&B" << true;
        QTest::newRow("a blank") << "Bass 2" << false;
        QTest::newRow("Chinese") << QString::fromUtf8("低音") << false;
        QTest::newRow("fifteen") << "abcdefghijklmno" << true;
        QTest::newRow("sixteen") << "abcdefghijklmnop" << false;
    }
    void admits()
    {
        QFETCH(QString, text);
        QTEST(ConfigNameRules::admits(text), "admitted");
    }

    void defaults()
    {
        // Local defaults use the number as given, while the device default adds one to the slot
        // index: slot 2 gives DevConfig3.
        QCOMPARE(ConfigNameRules::newLocalDefault(3), QStringLiteral("Config3"));
        QCOMPARE(ConfigNameRules::importedLocalDefault(0), QStringLiteral("Imported0"));
        QCOMPARE(ConfigNameRules::deviceDefault(2), QStringLiteral("DevConfig3"));
    }

    // A local name is stored doubled; a label shows it as typed, also when an
    // older file holds a single "&".
    void ampersandForms_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::newRow("stored doubled") << "A&&B"
                                        << "A&B"
                                        << "A&&B";
        QTest::newRow("older file, single") << "A&B"
                                            << "A&B"
                                            << "A&&B";
        QTest::newRow("typed twice") << "A&&&&B"
                                     << "A&&B"
                                     << "A&&&&B";
        QTest::newRow("none") << "Rock"
                              << "Rock"
                              << "Rock";
    }
    // plain recovers the typed text by halving each doubled "&" and leaving a single one alone:
    // A&&&&B gives A&&B and an older A&B stays A&B. localLabel follows Qt's label rule, where "&"
    // marks a shortcut and "&&" shows one ampersand, so a single "&" is doubled for display. The
    // last check ties both directions: the stored form of the typed text equals the label of what
    // was stored.
    void ampersandForms()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QTEST(ConfigNameRules::plain(stored), "typed");
        QTEST(ConfigNameRules::localLabel(stored), "label");
        QCOMPARE(ConfigNameRules::localStoredForm(typed), ConfigNameRules::localLabel(stored));
    }

    // Which names a device name is compared with, by family and path.
    void deviceLists_data()
    {
        // lists holds the expected lists flattened: names joined by commas, lists joined by "|",
        // with empty slots left as empty fields. Every row uses the same ten names a side, set up
        // in deviceLists with both counts at two.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("lists");
        const QStringList left{"A", "B", "C", "", "", "", "", "", "", "old"};
        // With one channel only the first count left slots are compared. A rename leaves out the
        // slot being renamed but keeps its place as an empty field, so slot 1 of A,B becomes "A,".
        QTest::newRow("one channel, new: the slots in use") << "QAZWS"
                                                            << "new"
                                                            << "A,B";
        QTest::newRow("one channel, copy") << "QAZWS"
                                           << "copy"
                                           << "A,B";
        QTest::newRow("one channel, rename slot 1") << "QAZWS"
                                                    << "rename"
                                                    << "A,";
        // With two channels every slot on both sides is compared, past the count too (old and r
        // sit in the last slot); a copy compares the left side only.
        QTest::newRow("two channels, new: ten left, ten right") << "ABCD"
                                                                << "new"
                                                                << "A,B,C,,,,,,,old|a,b,c,,,,,,,r";
        QTest::newRow("two channels, copy: ten left") << "ABCD"
                                                      << "copy"
                                                      << "A,B,C,,,,,,,old";
        QTest::newRow("two channels, rename slot 1") << "ABCD"
                                                     << "rename"
                                                     << "A,,C,,,,,,,old|a,,c,,,,,,,r";
        // An empty family tag yields no lists at all, so the flattened text is empty.
        QTest::newRow("family unknown") << ""
                                        << "new"
                                        << "";
    }
    void deviceLists()
    {
        QFETCH(QString, tag);
        QFETCH(QString, path);
        setDeviceNames(tag, {"A", "B", "C", "", "", "", "", "", "", "old"},
                       {"a", "b", "c", "", "", "", "", "", "", "r"}, 2);
        QList<QStringList> lists;
        if (path == QLatin1String("new"))
            lists = ConfigNameRules::forNewDevice();
        else if (path == QLatin1String("copy"))
            lists = ConfigNameRules::forCopyToDevice();
        else
            lists = ConfigNameRules::forDeviceRename(1);
        QStringList joined;
        for (const QStringList& names : lists)
            joined << names.join(',');
        QTEST(joined.join('|'), "lists");
    }

    // A local rename: unique among the other local names compared as typed,
    // stored doubled in both files and both stores.
    void localRename_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // A rename is checked against the other rows: Rock on row 1 clashes with row 0 and becomes
        // Rock(1). With Rock and Rock(1) both taken, row 2 clashes twice and gets Rock(1)(1).
        QTest::newRow("Rock, Jazz: row 1 to Rock") << QStringList{"Rock", "Jazz"} << 1 << "Rock"
                                                   << "Rock(1)";
        QTest::newRow("Rock, Rock(1), Jazz: row 2 to Rock")
            << QStringList{"Rock", "Rock(1)", "Jazz"} << 2 << "Rock"
            << "Rock(1)(1)";
        // The renamed row is left out of the comparison, so row 0 keeping Rock stays Rock.
        QTest::newRow("its own name") << QStringList{"Rock", "Jazz"} << 0 << "Rock"
                                      << "Rock";
        QTest::newRow("an ampersand") << QStringList{"Rock", "Jazz"} << 1 << "A&B"
                                      << "A&&B";
        // Names are compared in their typed form, so a stored single A&B and a stored A&&B both
        // read as A&B and clash with a typed A&B. The clashing result is doubled first and the
        // suffix added after, as in A&&B(1).
        QTest::newRow("equal to an older file's single ampersand") << QStringList{"A&B", "Jazz"} << 1 << "A&B"
                                                                   << "A&&B(1)";
        QTest::newRow("equal to a doubled one") << QStringList{"A&&B", "Jazz"} << 1 << "A&B"
                                                << "A&&B(1)";
    }
    void localRename()
    {
        QFETCH(QStringList, names);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        loadLocal(names);
        // The returned text is the stored form; it must appear in the renamed row of both files
        // and both stores while every other row keeps its name.
        QCOMPARE(renameLocalConfiguration(row, typed), stored);
        QStringList expected = names;
        expected[row] = stored;
        QCOMPARE(namesIn(eqConfigFilePath), expected);
        QCOMPARE(namesIn(eqConfigFilePath_R), expected);
        QCOMPARE(storeNames(localConfigs, localConfigCount), expected);
        QCOMPARE(storeNames(localConfigs_R, localConfigCount_R), expected);
    }

    // A row past the end, a negative row and an empty name each return an empty string and leave
    // the file bytes and the left store unchanged.
    void localRenameOfARowNotInUse()
    {
        loadLocal({"a", "b"});
        const QByteArray before = fileBytes(eqConfigFilePath);
        QCOMPARE(renameLocalConfiguration(2, QStringLiteral("x")), QString());
        QCOMPARE(renameLocalConfiguration(-1, QStringLiteral("x")), QString());
        QCOMPARE(renameLocalConfiguration(0, QString()), QString());
        QCOMPARE(fileBytes(eqConfigFilePath), before);
        QCOMPARE(storeNames(localConfigs, 2), (QStringList{"a", "b"}));
    }

    // A device rename keeps the name as typed in both stores, unique by the family's lists.
    void deviceRename_data()
    {
        // Unlike a local name, a device name is kept as typed, so R&B keeps a single ampersand.
        // With two channels names past the count still clash: the count is four, yet Bass in slot
        // 9 turns a typed Bass into Bass(1). An empty family tag refuses the rename and returns an
        // empty string.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("one channel, not repeated")
            << "QAZWS" << QStringList{"A(1)(1)", "A(1)", "A", "D"} << 3 << "A"
            << "A(1)(1)";
        QTest::newRow("one channel, ampersand kept single") << "QAZWS" << QStringList{"A", "B"} << 1 << "R&B"
                                                            << "R&B";
        QTest::newRow("two channels, beyond the count")
            << "ABCD" << QStringList{"A", "B", "", "", "", "", "", "", "", "Bass"} << 1 << "Bass"
            << "Bass(1)";
        QTest::newRow("two channels, its own name") << "ABCD" << QStringList{"A", "B"} << 1 << "B"
                                                    << "B";
        QTest::newRow("family unknown: nothing") << "" << QStringList{"A", "B"} << 1 << "C"
                                                 << "";
    }
    void deviceRename()
    {
        QFETCH(QString, tag);
        QFETCH(QStringList, names);
        QFETCH(int, slot);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        // The same names go to both sides with a count of four.
        setDeviceNames(tag, names, names, 4);
        QCOMPARE(DeviceConfigList::renameSlot(slot, typed), name);
        // When the rename is refused the slot must keep its earlier name, so the expected name
        // falls back to the one set up for that slot.
        const QString kept = name.isEmpty() ? names.value(slot) : name;
        QCOMPARE(deviceConfigs[slot]->config_name, kept);
        QCOMPARE(deviceConfigs_R[slot]->config_name, kept);
    }

    // The device is full when as many configurations are listed as it keeps;
    // a count beyond (two editors opened below the limit) is full as well.
    void limit_data()
    {
        // The rows fix the limits per kind of device: the model names of the first two rows hold
        // three and are the only ones marked as three-slot models; a two-channel family holds five
        // without name support and ten with it; the one-channel family holds five either way.
        // reached is true at the limit and above it, as six on a five-place device shows.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("reached");
        QTest::addColumn<bool>("threeSlots");
        QTest::newRow("Lunet, 3") << "Lunet"
                                  << "ABCD" << true << 3 << true << true;
        QTest::newRow("Pavis, 2") << "Pavis"
                                  << "ABCD" << true << 2 << false << true;
        QTest::newRow("two channels unnamed, 5") << "Tovra Discrete"
                                                 << "ABCD" << false << 5 << true << false;
        QTest::newRow("two channels unnamed, 4") << "Tovra Discrete"
                                                 << "ABCD" << false << 4 << false << false;
        QTest::newRow("two channels named, 9") << "Rodel"
                                               << "ABCD" << true << 9 << false << false;
        QTest::newRow("two channels named, 10") << "Rodel"
                                                << "ABCD" << true << 10 << true << false;
        QTest::newRow("one channel, 5") << "Sarnik"
                                        << "QAZWS" << true << 5 << true << false;
        QTest::newRow("one channel, 6") << "Quillon"
                                        << "QAZWS" << false << 6 << true << false;
        QTest::newRow("one channel, 4") << "Quillon"
                                        << "QAZWS" << false << 4 << false << false;
    }
    void limit()
    {
        QFETCH(QString, model);
        QFETCH(QString, tag);
        QFETCH(bool, named);
        QFETCH(int, count);
        // Every input the limit depends on is set directly: the model name in the status bar
        // value, whether names are supported, the family tag, and equal counts on both sides.
        status_bar_value.device_name = model;
        deviceConfigSupported = named;
        setDeviceFamilyTag(tag);
        setDeviceConfigCounts(count, count);
        QTEST(DeviceConfigList::limitReached(), "reached");
        QTEST(DeviceConfigList::threeSlotModel(), "threeSlots");
    }
};

QTEST_MAIN(tst_confignamerules)
#include "tst_confignamerules.moc"
