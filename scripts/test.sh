#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test: unit,
# command-line and GUI tests, the last under Xvfb. Then the sanitizer run:
# the unit and command-line tests, part of the GUI tests and the two
# programs they start, built once more with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/, together with the fuzz targets,
# and run, the fuzz targets for a bounded time. The output ends with the
# sanitizer run's CTest summaries and the time of each step.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step's time, printed as it ends and once more at the end.
started=$SECONDS
step_from=$SECONDS
steps=()
step() {
  steps+=("$(printf '%-58s %4d s' "$1" $((SECONDS - step_from)))")
  echo "==== step: ${steps[-1]}"
  step_from=$SECONDS
}
# Files that use a precompiled header can still come from ccache's cache.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

scripts/deps.sh
step "deps"
scripts/build.sh
step "build/ (Release, Debian's flags; programs, tests, benchmarks)"

# The sanitizer build goes on while the tests of build/ run (they spend most
# of their time waiting for windows and child processes); its output is
# printed with the sanitizer run. Clang builds it in about half the time GCC
# takes, lld links it in a third of the time ld takes. Assertions stay on (no
# NDEBUG); no debug information, which would cost a third more time: reports
# name functions, through llvm-symbolizer. No optimisation either: -O1 adds
# nearly half to the build and takes a tenth off the unit tests' time and
# nothing off the GUI tests' (theirs goes to the toolkit and the X server).
# The fuzz targets are built here as well, with the core instrumented for
# them (a tree of their own took a minute more).
#
# Of the GUI tests, the sanitizer run takes those that drive the program's own
# handling of names, files and bytes: the rename flows and their preview, the
# lists and browsing, the file commands, the quick look, the crash journal,
# the controls of our own and what they tell a screen reader, the keyboard
# paths, the start, and the long steps stopped halfway. Every GUI test runs in build/ above; those left out
# here measure placement, layout, colours and pictures, the toolkit's work,
# and took three quarters of the sanitizer run's time.
asan_gui_tests="flow_rename_test;flow_pattern_test;flow_preview_test;flow_program_test"
asan_gui_tests+=";browse_list_test;browse_dir_test;browse_diskops_test;browse_filecmd_test"
asan_gui_tests+=";controls_lists_test;controls_combo_test;controls_wxtext_test;controls_message_test"
asan_gui_tests+=";peek_test;peek_wm_test;app_crash_test;names_shown_test;a11y_tree_test;keys_only_test"
asan_gui_tests+=";keys_dialogs_test;app_start_test;controls_progress_test;steps_rename_test;steps_list_test"
mkdir -p build-asan
sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
(
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O0" -DCMAKE_CXX_FLAGS_RELEASE="-O0" \
    -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize -fuse-ld=lld" \
    -DTAVIRUNE_BENCH=OFF -DTAVIRUNE_FUZZ=ON -DTAVIRUNE_UNIT_EACH_CASE=OFF -DTAVIRUNE_GUI_TESTS="$asan_gui_tests"
  cmake --build build-asan -- -j"$(nproc)"
) >build-asan/build.log 2>&1 &
asan_build=$!
trap 'kill "$asan_build" 2>/dev/null || true' EXIT

# No test may see the user's own settings: every test process also makes its
# own temporary home, this is only the outer fence.
home=$(mktemp -d /tmp/tavirune-ci-home-XXXXXX)
trap 'kill "$asan_build" 2>/dev/null || true; rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" \
  XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
# The outer session bus starts no service installed on the machine either;
# the GUI tests make their own (tests/support/session-bus.conf).
bus="$PWD/tests/support/session-bus.conf"
status=0
# GUI tests spend most of their time waiting for windows, each on an X
# server of its own: twice as many tests as processors run at once. The
# outer display is for the shell tests that start the installed program.
(cd build && xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session --config-file="$bus" -- \
  ctest --output-on-failure -j"$((2 * $(nproc)))" "$@") || status=$?
step "tests of build/ (the sanitizer build beside them)"

echo
echo "==== Sanitizer run: unit, command-line, GUI and fuzz tests with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/) ===="
build_status=0
wait "$asan_build" || build_status=$?
step "rest of the sanitizer build"
cat build-asan/build.log
if [ "$build_status" -ne 0 ]; then
  echo "The sanitizer build failed."
  exit 1
fi
# A sanitizer error ends the process with SIGABRT, which no test takes for
# a normal end, also in the programs the tests start. AddressSanitizer's and
# the leak check's reports also go to files, printed below, so that one from
# such a program is seen even when its test only looks at the exit status.
reports="$home/sanitizer-reports"
mkdir -p "$reports"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
asan="abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
asan="$asan:log_path=$reports/asan"
# The unit, command-line and fuzz tests run beside the GUI tests (as many of
# each at once as there are processors: four GUI tests at once took no less
# time on two, with more of them near their time limits); their output
# follows the GUI tests'. The toolkit's own caches live as long as the
# process: no leak check for the GUI tests.
(cd build-asan && ASAN_OPTIONS="$asan:detect_leaks=1" ctest --output-on-failure -j"$(nproc)" -L '^(unit|cli|fuzz)$' "$@") \
  >build-asan/unit-cli.log 2>&1 &
unit_cli=$!
(cd build-asan && ASAN_OPTIONS="$asan:detect_leaks=0" xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session --config-file="$bus" -- \
  ctest --output-on-failure -j"$(nproc)" -L '^gui$' "$@") || status=$?
wait "$unit_cli" || status=$?
step "sanitizer tests"
echo
echo "==== Sanitizer run: unit, command-line and fuzz tests ===="
cat build-asan/unit-cli.log
if compgen -G "$reports/*" >/dev/null; then
  echo "==== Sanitizer reports ===="
  for f in "$reports"/*; do
    echo "---- $f"
    cat "$f"
  done
  status=1
fi
echo "==== Times"
printf '%s\n' "${steps[@]}"
echo "total $((SECONDS - started)) s"
exit "$status"
