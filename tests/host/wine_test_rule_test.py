#!/usr/bin/env python3
"""The retry rule of scripts/wine-test.py, against a stand-in for wine that
plays the runs of one test program: each run writes a report (all passed, one
failed, or none) and ends with an exit code or dies by SIGSEGV.

    wine_test_rule_test.py path/to/wine-test.py
"""

import os
import pathlib
import subprocess
import sys
import tempfile

STAND_IN_WINE = r"""#!/usr/bin/env bash
run=$(( $(cat "$RUN_COUNT" 2>/dev/null || echo 0) + 1 ))
echo "$run" > "$RUN_COUNT"
read -r report ending < <(sed -n "${run}p" "$RUNS")
for argument in "$@"; do
  case $argument in
    --gtest_output=xml:Z:*) path=${argument#--gtest_output=xml:Z:}; path=${path//\\//} ;;
  esac
done
case $report in
  passed) echo '<testsuites tests="2" failures="0" errors="0"><testsuite name="S" tests="2">
    <testcase name="a"/><testcase name="b"/></testsuite></testsuites>' > "$path" ;;
  failed) echo '<testsuites tests="2" failures="1" errors="0"><testsuite name="S" tests="2">
    <testcase name="a"><failure message="no"/></testcase><testcase name="b"/></testsuite>
    </testsuites>' > "$path" ;;
esac
[ "$ending" = SEGV ] && kill -SEGV $$
exit "$ending"
"""

# The runs the stand-in plays, then what the rule must make of them: the
# status of the whole, how many runs it made, whether it logged a retry.
CASES = [
    ("all passed, died at exit, then passed", ["passed SEGV", "passed 0"], 0, 2, True),
    ("all passed, died at exit twice", ["passed SEGV", "passed SEGV"], 139, 2, True),
    ("a test failed, then died", ["failed SEGV", "passed 0"], 139, 1, False),
    ("died before the report", ["none SEGV", "passed 0"], 139, 1, False),
    ("a test failed", ["failed 1", "passed 0"], 1, 1, False),
    ("all passed, then an exit code", ["passed 5", "passed 0"], 5, 1, False),
    ("all passed", ["passed 0"], 0, 1, False),
]


def main():
    wine_test = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        wine = folder / "wine"
        wine.write_text(STAND_IN_WINE)
        wine.chmod(0o755)
        for name, runs, status, run_count, logged in CASES:
            (folder / "runs").write_text("\n".join(runs) + "\n")
            for leftover in ("count", "retries.log"):
                (folder / leftover).unlink(missing_ok=True)
            environment = dict(os.environ, PATH="%s:%s" % (folder, os.environ["PATH"]),
                               RUNS=str(folder / "runs"), RUN_COUNT=str(folder / "count"),
                               DISPLAY=":0", WINEPREFIX=str(folder / "prefix"))
            result = subprocess.run(
                [sys.executable, wine_test, "--report", str(folder / "report.xml"),
                 "--retry-log", str(folder / "retries.log"), "program.exe"],
                env=environment, capture_output=True, text=True)
            count = folder / "count"
            got = (result.returncode, int(count.read_text()) if count.exists() else 0,
                   (folder / "retries.log").exists())
            if got != (status, run_count, logged):
                print("%s: status, runs, logged %s, expected %s\n%s" % (
                    name, got, (status, run_count, logged), result.stdout + result.stderr))
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
