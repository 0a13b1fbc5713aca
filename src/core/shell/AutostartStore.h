#pragma once

#include <QString>

#include <memory>

// The entry that starts the program, with "--autostart", when the user logs
// in. One form per platform; the program path is settable so the rules can be
// checked against any path.
class AutostartStore
{
public:
    explicit AutostartStore(const QString& appName);
    virtual ~AutostartStore();
    AutostartStore(const AutostartStore&) = delete;
    AutostartStore& operator=(const AutostartStore&) = delete;

    QString appName() const { return name; }
    // The running program's own file unless set.
    QString programPath() const { return program; }
    void setProgramPath(const QString& path) { program = path; }

    // Writes the entry (on) or removes it (off). False when that failed; the
    // reason is logged.
    virtual bool setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;

    // The form of this platform for the application named appName.
    static std::unique_ptr<AutostartStore> forThisPlatform(const QString& appName);

private:
    QString name;
    QString program;
};
