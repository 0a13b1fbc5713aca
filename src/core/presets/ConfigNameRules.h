#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Names of configurations: what the name editors admit, the names they offer,
// the one rule that keeps a new or changed name apart from those in use, and
// the two forms of an "&".
//
// A device configuration's name is kept as typed (a single "&"), the form the
// device gets; a label doubles it only to show it. A local configuration's
// name is kept with every "&" doubled, in its files and its stores, the form
// its radio shows as typed; an older file's single "&" still reads as one.
class ConfigNameRules
{
public:
    static constexpr int MaxTypedLength = 15;

    // The editors' validator: every printable ASCII character but the blank,
    // and the full-width exclamation mark, the dash and the full-width yen.
    static QString typedNamePattern();
    static bool admits(const QString& text);

    // What a new editor offers: "Config"/"Imported" + the number of local
    // configurations, "DevConfig" + the number of device configurations + 1.
    static QString newLocalDefault(int localCount);
    static QString importedLocalDefault(int localCount);
    static QString deviceDefault(int deviceCount);

    // The name, lengthened by "(1)" until it differs from every name of each
    // list in turn: each time it equals a name of the list, "(1)" is appended
    // and the whole list is compared once more, appending again at every
    // match; the scan then goes on behind that name. Names already passed are
    // not looked at again, and later lists do not send it back to earlier ones.
    static QString unique(const QString& name, const QList<QStringList>& lists);

    // "&&" read as the one "&" it shows.
    static QString plain(const QString& stored);
    // Every "&" twice.
    static QString doubled(const QString& plain);
    // A local configuration's stored name for a name as typed.
    static QString localStoredForm(const QString& typed);
    // The text of a local radio for a stored name.
    static QString localLabel(const QString& stored);

    // The names a commit or a rename is compared with, each as typed.
    // New local configuration: the local rows in use.
    static QList<QStringList> forNewLocal();
    // New device configuration: one channel, the slots in use; two channels,
    // all ten left slots, then all ten right ones.
    static QList<QStringList> forNewDevice();
    // Local configuration copied into the device: as a new one, except that
    // two channels compare the ten left slots only.
    static QList<QStringList> forCopyToDevice();
    // Rename of local row `row`: the left rows, then the right rows, the
    // row's own name left out.
    static QList<QStringList> forLocalRename(int row);
    // Rename of device slot `slot`: one channel, the slots in use; two
    // channels, all ten left slots, then all ten right ones; the slot's own
    // name left out.
    static QList<QStringList> forDeviceRename(int slot);
};
