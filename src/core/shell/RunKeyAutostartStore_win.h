#pragma once

#include "core/shell/AutostartStore.h"

// The Windows form: a value named after the application under the current
// user's Run key that starts a shortcut to the program (RunKeyRules).
class RunKeyAutostartStore : public AutostartStore
{
public:
    explicit RunKeyAutostartStore(const QString& appName);

    bool setEnabled(bool on) override;
    bool isEnabled() const override;
};
