#!/usr/bin/env bash
# Quit stress: starts the real program offscreen against the emulated device
# (libkvemu.so preloaded) again and again and quits it at a random moment:
# while it opens the device, during the uploads after a connect, after the
# device was pulled out and put back (SIGUSR1 to the emulator) or while it is
# gone, by SIGINT, SIGTERM or SIGHUP. A run fails when the program ends by a
# signal, with a non-zero code, with a sanitizer report in its output, or does
# not end within the time limit. Leaks at exit are not looked for here.
#
#   tests/stress/quit-stress.sh [-b BUILD_DIR] [-n RUNS] [-j PARALLEL] [-s SEED]
#                               [-t MAX_QUIT_MS] [-k KEEP_DIR] [-p]
#
# -p: the device is present at every quit (pulled out and put back before it
# at most); without it a third of the runs quit while it is pulled out.
#
# BUILD_DIR is a configured build (build, build-asan, a TSan build); for a
# sanitizer build its runtime is preloaded first. Each parallel worker keeps
# one working folder for all its runs, as a user's would be.
set -u

here=$(cd "$(dirname "$0")" && pwd)
build="$here/../../build"
runs=100
parallel=4
seed=$RANDOM
maxQuitMs=4000
keep=""
presentOnly=0
while getopts "b:n:j:s:t:k:p" opt; do
    case $opt in
    b) build=$OPTARG ;;
    n) runs=$OPTARG ;;
    j) parallel=$OPTARG ;;
    s) seed=$OPTARG ;;
    t) maxQuitMs=$OPTARG ;;
    k) keep=$OPTARG ;;
    p) presentOnly=1 ;;
    *) sed -n '2,19p' "$0"; exit 2 ;;
    esac
done
build=$(cd "$build" && pwd) || exit 2
program="$build/src/KovalinOrvessa"
emulator="$build/tests/emulator/libkvemu.so"
for f in "$program" "$emulator"; do
    [ -e "$f" ] || { echo "missing $f (build first)" >&2; exit 2; }
done

# A sanitizer's runtime has to be the first library loaded.
preload="$emulator"
for rt in asan tsan; do
    lib=$(ldd "$program" | awk -v rt="lib$rt.so" 'index($1, rt) == 1 { print $3; exit }')
    [ -n "$lib" ] && preload="$lib $emulator"
done
case $preload in
*libtsan*) export TSAN_OPTIONS="suppressions=$here/tsan.supp${TSAN_OPTIONS:+:$TSAN_OPTIONS}" ;;
esac

work=${keep:-$(mktemp -d /tmp/quit-stress.XXXXXX)}
mkdir -p "$work"
[ -n "$keep" ] || trap 'rm -rf "$work"' EXIT
echo "quit stress: $runs runs, $parallel at a time, seed $seed, quits within ${maxQuitMs} ms"
echo "program: $program"
echo "preload: $preload"

# Two-channel models come up most often; the rest have one channel.
models=("Rodel" "Tovra Discrete" "Vaska Discrete" "Lunet" "Pavis" "Rodel" "Tovra Discrete" "Sarnik" "Merrow")
signals=(INT TERM HUP INT)

ms_sleep() { sleep "$(awk -v m="$1" 'BEGIN { printf "%.3f", m / 1000 }')"; }

# Waits until the program has opened the device once (the emulator's trace
# has its first open): the main window exists and polls.
wait_opened() {
    local trace=$1 pid=$2 i
    for ((i = 0; i < 400; ++i)); do
        grep -q " open$" "$trace" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.025
    done
    return 1
}

# One run; prints "ok ..." or "FAIL ..." and leaves the log when it failed.
one_run() {
    local worker=$1 run=$2
    RANDOM=$((seed * 7919 + run))
    local dir="$work/w$worker"
    mkdir -p "$dir"
    local log="$work/run-$run.log" trace="$dir/trace.log"
    : >"$trace"
    local model=${models[RANDOM % ${#models[@]}]}
    local sig=${signals[RANDOM % ${#signals[@]}]}
    local delay=$((RANDOM % 4 == 0 ? RANDOM % 40 : 0))
    # Now and then a device that keeps the receive thread busy right through the teardown.
    local keepAlive=$((RANDOM % 3 == 0 ? 1 + RANDOM % 5 : 100 + RANDOM % 400))
    # Half the devices drop off when they hear the quit command.
    local dropAtQuit=$((RANDOM % 2))
    local quitAt=$(((RANDOM * 32768 + RANDOM) % maxQuitMs))
    # 0: plain; 1: one or more unplug/replug before the quit; 2: quit while pulled out
    local scene=$((RANDOM % (presentOnly ? 2 : 3)))
    local toggles=0
    ((scene == 1)) && toggles=$((2 * (1 + RANDOM % 3)))
    ((scene == 2)) && toggles=1

    (
        cd "$dir" || exit 1
        export QT_QPA_PLATFORM=offscreen KO_INSTANCE_TAG="qs$worker-$$" LD_PRELOAD="$preload" \
            KVEMU_MODEL="$model" KVEMU_SIGNALS=1 KVEMU_TRACE="$trace" KVEMU_REPLY_DELAY_MS=$delay \
            KVEMU_KEEPALIVE_MS=$keepAlive KVEMU_UNPLUG_ON_QUIT=$dropAtQuit \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:exitcode=86" \
            UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1:exitcode=87" \
            TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}exitcode=88"
        exec "$program"
    ) >"$log" 2>&1 &
    local pid=$!
    local start=$(date +%s%N)
    # Nothing is sent before the program polls for the device: until then its
    # quit handler and the emulator's SIGUSR1 handler may not be installed.
    if wait_opened "$trace" "$pid" && ((toggles > 0)); then
        local t
        for ((t = 0; t < toggles; ++t)); do
            ms_sleep $((50 + RANDOM % 600))
            kill -USR1 "$pid" 2>/dev/null
        done
    fi
    local elapsed=$((($(date +%s%N) - start) / 1000000))
    ((quitAt > elapsed)) && ms_sleep $((quitAt - elapsed))
    kill -"$sig" "$pid" 2>/dev/null
    local waited=0
    while kill -0 "$pid" 2>/dev/null && ((waited < 600)); do
        sleep 0.05
        waited=$((waited + 1))
    done
    local verdict="" rc
    if kill -0 "$pid" 2>/dev/null; then
        kill -ABRT "$pid" 2>/dev/null
        sleep 1
        kill -KILL "$pid" 2>/dev/null
        verdict="hang"
    fi
    wait "$pid"
    rc=$?
    if [ -z "$verdict" ]; then
        if ((rc > 128)); then
            verdict="signal $((rc - 128))"
        elif ((rc != 0)); then
            verdict="exit $rc"
        elif grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:|WARNING: ThreadSanitizer" "$log"; then
            verdict="sanitizer report"
        fi
    fi
    local what="run $run: $model, SIG$sig at ${quitAt} ms, toggles $toggles, delay ${delay} ms, keep-alive ${keepAlive} ms, drop at quit $dropAtQuit"
    if [ -n "$verdict" ]; then
        cp "$trace" "$work/run-$run.trace" 2>/dev/null
        echo "FAIL $what: $verdict (log $log)"
    else
        rm -f "$log"
        echo "ok   $what"
    fi
}

worker_loop() {
    local worker=$1 run
    for ((run = worker; run < runs; run += parallel)); do
        one_run "$worker" "$run"
    done
}

results="$work/results"
: >"$results"
for ((w = 0; w < parallel; ++w)); do
    worker_loop "$w" >>"$results" &
done
wait

total=$(grep -c . "$results")
failed=$(grep -c "^FAIL" "$results")
grep "^FAIL" "$results" | while read -r line; do
    echo "$line"
    log=${line##*(log }
    tail -n 25 "${log%)}" 2>/dev/null | sed 's/^/    /'
done
echo "quit stress: $total runs, $failed failed (seed $seed)"
if ((failed > 0)) && [ -z "$keep" ]; then
    trap - EXIT
    echo "logs kept in $work"
fi
((failed == 0 && total == runs))
