#pragma once

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QObject>

#include <functional>

// Counts, per widget, the times its style was worked out: its polish and every
// change of style after it (a sheet given before the polish costs no pass).
// Watches the whole application while it lives; `counted`, when given, picks
// the widgets that count.
class StylingCount : public QObject
{
public:
    using Filter = std::function<bool(const QObject*)>;

    explicit StylingCount(Filter counted = {}) : counted(std::move(counted))
    {
        qApp->installEventFilter(this);
    }
    ~StylingCount() override { qApp->removeEventFilter(this); }

    QHash<const QObject*, int> times;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (counted && !counted(watched))
            return false;
        if (event->type() == QEvent::Polish ||
            (event->type() == QEvent::StyleChange && times.contains(watched)))
            ++times[watched];
        return false;
    }

private:
    Filter counted;
};
