#pragma once

#include <atomic>
#include <utility>

// Puts a process-wide value back as it was when the scope ends, whatever the
// test's outcome: a failed check returns at once and would otherwise leave the
// change behind for the tests after it.
//
//     const Restore keepTables(EQ_L);
template <class T> class Restore
{
public:
    explicit Restore(T& value) : target(value), saved(value) {}
    ~Restore() { target = std::move(saved); }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& target;
    T saved;
};

// The same for a value written only through its setter:
//
//     const RestoreBySetter keepRaw(SystemSettings::Raw_Mark, &SystemSettings::setRaw_Mark);
template <class T, class Arg> class RestoreBySetter
{
public:
    RestoreBySetter(const T& value, void (*setter)(Arg)) : set(setter), saved(value) {}
    ~RestoreBySetter() { set(saved); }
    RestoreBySetter(const RestoreBySetter&) = delete;
    RestoreBySetter& operator=(const RestoreBySetter&) = delete;

private:
    void (*set)(Arg);
    T saved;
};

template <class T> class Restore<std::atomic<T>>
{
public:
    explicit Restore(std::atomic<T>& value) : target(value), saved(value.load()) {}
    ~Restore() { target.store(saved); }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    std::atomic<T>& target;
    T saved;
};
