#!/usr/bin/env python3
"""Runs one GoogleTest program of the win32 tree under Wine, for ctest.

    wine-test.py --report REPORT.xml --retry-log LOG PROGRAM.exe [ARGS...]

The program writes its GoogleTest XML report to REPORT.xml. It is run once
more in one case only, a known fault of Wine's: every test of the program
passed (by the report) and the process then died by a signal while it ended.
Any failed test, a report that is missing or unreadable, or an exit code
fails the run at once. A retried run says so, and why, on its output and in
LOG.

WINE_FILE_SIZE_LIMIT=BYTES runs the program with that limit on the size of
each file it writes: a write past it fails as on a full disk (the signal the
system would send instead is ignored).
"""

import argparse
import datetime
import os
import pathlib
import resource
import signal
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

SCRIPTS = pathlib.Path(__file__).resolve().parent


def limit_file_size():
    """In the child before it starts Wine: WINE_FILE_SIZE_LIMIT, if set."""
    limit = os.environ.get("WINE_FILE_SIZE_LIMIT")
    if limit:
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (int(limit), int(limit)))


def run_under_wine(program, arguments, report):
    """Runs the program once; returns its exit status (negative: the signal)."""
    report.unlink(missing_ok=True)
    # Wine maps the Unix root to drive Z:.
    windows_report = "Z:" + str(report).replace("/", "\\")
    command = [
        "bash", "-c", '. "$0" && exec wine "$@"', str(SCRIPTS / "wine-env.sh"),
        program, *arguments, "--gtest_output=xml:" + windows_report,
    ]
    # The output goes through a file: a Wine process that the program started
    # and that outlives it would hold a pipe open, and ctest would wait for it.
    with tempfile.TemporaryFile() as output:
        status = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=output,
                                stderr=subprocess.STDOUT, preexec_fn=limit_file_size).returncode
        output.seek(0)
        sys.stdout.flush()
        sys.stdout.buffer.write(output.read())
        sys.stdout.flush()
    return status


def passed_tests(report):
    """The number of tests when the report says every one passed, else None."""
    try:
        root = ElementTree.parse(report).getroot()
    except (OSError, ElementTree.ParseError):
        return None
    if root.tag != "testsuites":
        return None
    tests = int(root.get("tests", "0"))
    failed = int(root.get("failures", "0")) + int(root.get("errors", "0"))
    if tests == 0 or failed > 0 or root.find(".//failure") is not None:
        return None
    return tests


def signal_name(number):
    try:
        return signal.Signals(number).name
    except ValueError:
        return "signal %d" % number


def exit_code(status):
    return 128 - status if status < 0 else status


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--report", required=True, type=pathlib.Path)
    parser.add_argument("--retry-log", required=True, type=pathlib.Path)
    parser.add_argument("program")
    parser.add_argument("arguments", nargs=argparse.REMAINDER)
    options = parser.parse_args()

    if not os.environ.get("DISPLAY") or not os.environ.get("WINEPREFIX"):
        with_wine = str(SCRIPTS / "with-wine.sh")
        os.execv(with_wine, [with_wine, sys.executable, *sys.argv])

    report = options.report.resolve()
    report.parent.mkdir(parents=True, exist_ok=True)
    status = run_under_wine(options.program, options.arguments, report)
    tests = passed_tests(report) if status < 0 else None
    if tests is None:
        return exit_code(status)

    program = pathlib.Path(options.program).name
    reason = "all %d tests of %s passed, then the process died of %s at exit" % (
        tests, program, signal_name(-status))
    print("wine-test.py: %s; running it once more" % reason, flush=True)
    status = run_under_wine(options.program, options.arguments, report)
    outcome = "passed" if status == 0 else "failed with status %d" % exit_code(status)
    with open(options.retry_log, "a", encoding="utf-8") as log:
        log.write("%s %s; the second run %s\n" % (
            datetime.datetime.now().isoformat(timespec="seconds"), reason, outcome))
    return exit_code(status)


if __name__ == "__main__":
    sys.exit(main())
