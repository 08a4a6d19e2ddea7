#!/bin/sh
# Orbivex developer entry point.
#   ./build.sh run    install what is missing, build a release build, start the game
#   ./build.sh test   install what is missing, build, run every test under a private Xvfb,
#                     then a one-minute unattended game (bench/unattended/), the unit and
#                     GL tests again under AddressSanitizer, LeakSanitizer and
#                     UndefinedBehaviorSanitizer (build-sanitize/) and each fuzz target
#                     for a while (build-fuzz/)
#   ./build.sh check  the developer's loop: install what is missing, build, run the unit,
#                     GL and end-to-end tests under a private Xvfb (a few minutes on a
#                     warm build); leaves out the hostile files, the unattended run, the
#                     sanitizer build and the fuzzers, which only ./build.sh test runs
#   ./build.sh package   install what is missing, build, make build/orbivex_VERSION_ARCH.deb
set -eu

ROOT=$(cd "$(dirname "$0")" && pwd)
BUILD="$ROOT/build"

PACKAGES="g++ cmake ninja-build pkg-config
libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libglew-dev libglu1-mesa-dev libgl1-mesa-dev libx11-dev
libenet-dev ccache
libgl1-mesa-dri libgtest-dev libbenchmark-dev xvfb xauth libxtst-dev desktop-file-utils
dpkg-dev lintian gdb clang libclang-rt-dev"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    missing=""
    for p in $PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    if [ -n "$missing" ]; then
        echo "Installing:$missing"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        # shellcheck disable=SC2086
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
    fi
}

# Builds the given targets of the build folder $1 (all of them when none is
# named); the folder is configured first with the CMake options in $CONFIGURE.
# When ccache is installed it caches the compiler's work, also across copies
# of the tree.
build_in() {
    dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        launcher=""
        if command -v ccache >/dev/null 2>&1; then
            launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
        fi
        # shellcheck disable=SC2086
        cmake -S "$ROOT" -B "$dir" -G Ninja $CONFIGURE $launcher
    fi
    export CCACHE_BASEDIR="$ROOT"
    targets=""
    for t in "$@"; do targets="$targets --target $t"; done
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "$(nproc)" $targets
}

build() {
    CONFIGURE="-DCMAKE_BUILD_TYPE=Release" build_in "$BUILD" "$@"
}

# The unit and GL tests (with the fuzz corpora's replays) again, in a build
# with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# (build-sanitize/): a memory error, a leak or undefined behaviour fails the
# test that met it. tools/sanitizers/lsan.supp names the leaks of system
# libraries (the GL driver, Xlib) that are left alone.
sanitizer_tests() {
    dir="$ROOT/build-sanitize"
    CONFIGURE="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBIVEX_SANITIZE=ON" \
        build_in "$dir" orbivex orbivex_tests orbivex_ruletests orbivex_gltests replay_inifile replay_settings replay_mpegprobe replay_replayfile replay_netpacket
    (
        cd "$dir"
        # detect_leaks: LeakSanitizer looks for leaks when each test program
        #   exits. check_initialization_order, strict_string_checks: also
        #   catch a static used before it is built and C strings read past
        #   their end.
        export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_string_checks=1"
        export LSAN_OPTIONS="suppressions=$ROOT/tools/sanitizers/lsan.supp:print_suppressions=0"
        # A stack with every report (the build already stops at the first).
        export UBSAN_OPTIONS="print_stacktrace=1"
        # Mesa's software GL driver preloaded (after the ASan runtime, which
        # must come first), so that it is not unloaded before LeakSanitizer
        # looks and its own leaks keep a name lsan.supp can match.
        gl_driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)
        LD_PRELOAD="$(c++ -print-file-name=libasan.so) $gl_driver" \
            ctest --output-on-failure -j 2 -L 'unit|gl' --repeat until-pass:3
    )
    verify_replays_across_builds
}

# A round of every level recorded by the rules alone (tools/replays/), and
# the rounds the unattended run happened to play, all recorded by the
# release build, replayed without a window by the release and the sanitizer
# build: each must end with the hash it was recorded with (the same round on
# every build of the same source, whatever the compiler's optimisation).
verify_replays_across_builds() {
    "$BUILD/record_rounds" "$BUILD/recorded-rounds"
    count=0
    for replay in "$BUILD"/recorded-rounds/*.orbivex-replay "$BUILD"/unattended-replays/*.orbivex-replay; do
        [ -e "$replay" ] || continue
        "$BUILD/orbivex" --replay "$replay" --verify
        "$ROOT/build-sanitize/orbivex" --replay "$replay" --verify
        count=$((count + 1))
    done
    if [ "$count" -eq 0 ]; then
        echo "No recorded round to verify" >&2
        exit 1
    fi
    echo "$count recorded rounds replay alike in the release and the sanitizer build"
}

# Each libFuzzer target for ORBIVEX_FUZZ_SECONDS (45 by default), built
# with clang; an input that crashes, hangs or is slow fails the run and is
# kept in tests/fuzz/regressions/ (tools/fuzz/run.sh).
fuzz_tests() {
    dir="$ROOT/build-fuzz"
    CONFIGURE="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DORBIVEX_FUZZ=ON -DORBIVEX_TESTS=OFF" \
        build_in "$dir" fuzz_inifile fuzz_settings fuzz_mpegprobe fuzz_replayfile fuzz_netpacket
    "$ROOT/tools/fuzz/run.sh" "$dir" "${ORBIVEX_FUZZ_SECONDS:-45}"
}

# Starts Xvfb on the first free display number and exports DISPLAY. The
# screen is wide enough for the tests' 2000-pixel-wide letterboxed window.
start_xvfb() {
    n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 2048x1200x24 -nolisten tcp >"$BUILD/xvfb.log" 2>&1 &
    XVFB_PID=$!
    trap 'kill $XVFB_PID 2>/dev/null || true' EXIT INT TERM
    i=0
    while [ ! -e "/tmp/.X11-unix/X$n" ]; do
        i=$((i + 1))
        if [ $i -gt 100 ] || ! kill -0 $XVFB_PID 2>/dev/null; then
            echo "Xvfb did not start on :$n" >&2; cat "$BUILD/xvfb.log" >&2; exit 1
        fi
        sleep 0.1
    done
    export DISPLAY=":$n"
}

case "${1:-}" in
    run)
        install_missing
        build orbivex
        exec "$BUILD/orbivex"
        ;;
    test)
        install_missing
        build
        start_xvfb
        export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
        cd "$BUILD"
        # One X connection in a dozen fails with EAGAIN on these machines:
        # a test that failed is run again, up to three times in all.
        ctest --output-on-failure -j 2 --repeat until-pass:3
        # A minute of random play: no crash, hang, GL error or growing memory.
        ./bench/unattended_run 60
        cd "$ROOT"
        sanitizer_tests
        fuzz_tests
        ;;
    check)
        install_missing
        build
        start_xvfb
        export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
        cd "$BUILD"
        ctest --output-on-failure -j 2 -L 'unit|gl|e2e' --repeat until-pass:3
        ;;
    package)
        install_missing
        build orbivex
        cd "$BUILD"
        cpack --config CPackConfig.cmake
        ;;
    *)
        echo "usage: $0 run|check|test|package" >&2
        exit 2
        ;;
esac
