#!/usr/bin/env python3
"""The test command's verdict line: what it counts from ctest's list, the suites' own results and the browser run."""

import os
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOOL = os.path.join(REPO, "tools", "test_summary.py")


def junit(cases):
    """ctest's --output-junit file for (name, status) pairs."""
    rows = "".join('<testcase name="%s" status="%s"/>' % case for case in cases)
    return '<?xml version="1.0"?><testsuite name="(empty)" tests="%d">%s</testsuite>' % (len(cases), rows)


def gtest(suite, passed=0, failed=0, skipped=(), disabled=0):
    """A test program's XML for one suite: passing, failing, skipped (with their reasons) and disabled cases."""
    rows = ['<testcase name="P%d" status="run" result="completed" classname="%s"/>' % (i, suite) for i in range(passed)]
    rows += ['<testcase name="F%d" status="run" result="completed" classname="%s"><failure message="x"/></testcase>'
             % (i, suite) for i in range(failed)]
    rows += ['<testcase name="S%d" status="run" result="skipped" classname="%s"><skipped message="t.cpp:1&#x0A;%s"/>'
             '</testcase>' % (i, suite, why) for i, why in enumerate(skipped)]
    rows += ['<testcase name="D%d" status="notrun" classname="%s"/>' % (i, suite) for i in range(disabled)]
    return '<?xml version="1.0"?><testsuites><testsuite name="%s">%s</testsuite></testsuites>' % (suite, "".join(rows))


BROWSER_PASSED = "ok 1 - a\n1..21\n# tests 21\n# pass 20\n# fail 0\n# cancelled 0\n# skipped 1\n"
BROWSER_FAILED = "not ok 1 - a\n# tests 21\n# pass 19\n# fail 1\n# cancelled 1\n# skipped 0\n"


class Verdict(unittest.TestCase):
    def run_tool(self, ctest, suites=None, browser=None, browser_missing=False):
        with tempfile.TemporaryDirectory() as scratch:
            with open(os.path.join(scratch, "ctest.xml"), "w") as f:
                f.write(ctest)
            args = [sys.executable, TOOL, "--ctest", os.path.join(scratch, "ctest.xml")]
            if suites is not None:
                os.makedirs(os.path.join(scratch, "gtest"))
                for name, text in suites.items():
                    with open(os.path.join(scratch, "gtest", name + ".xml"), "w") as f:
                        f.write(text)
                args += ["--gtest", os.path.join(scratch, "gtest")]
            if browser is not None:
                with open(os.path.join(scratch, "browser.log"), "w") as f:
                    f.write(browser)
                args += ["--browser", os.path.join(scratch, "browser.log")]
            if browser_missing:
                args.append("--browser-missing")
            done = subprocess.run(args, capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()

    def test_cases(self):
        cases = [
            # what, ctest's list, the suites' files, the browser log, missing browser run, status, last line
            ("each suite counts its cases; a test of ctest's own counts once",
             [("Dates", "run"), ("Layout.Allows.x", "run")], {"Dates": gtest("Dates", passed=7, disabled=2)},
             BROWSER_PASSED, False, 0, "tests: 28 passed, 0 failed, 1 skipped"),
            ("a failing case and a failing browser test fail the run",
             [("Dates", "fail")], {"Dates": gtest("Dates", passed=3, failed=2)}, BROWSER_FAILED, False, 1,
             "tests: 22 passed, 4 failed"),
            ("a suite whose cases passed but whose process failed (a leak at exit) is one failure",
             [("Dates", "fail")], {"Dates": gtest("Dates", passed=4)}, None, False, 1, "tests: 4 passed, 1 failed"),
            ("a suite that left no file (it crashed) counts as one failed test",
             [("Dates", "fail"), ("Tween", "run")], {"Tween": gtest("Tween", passed=2)}, None, False, 1,
             "tests: 2 passed, 1 failed"),
            ("a parameterised suite's file is named without its slash",
             [("Ways/Store", "run")], {"Ways_Store": gtest("Ways/Store", passed=3)}, None, False, 0,
             "tests: 3 passed, 0 failed"),
            ("browser tests that never ran are a failure",
             [("Dates", "run")], {"Dates": gtest("Dates", passed=1)}, None, True, 1, "tests: 1 passed, 1 failed"),
            ("a browser run that stopped before its summary is a failure",
             [("Dates", "run")], {"Dates": gtest("Dates", passed=1)}, "web tests: the server did not start\n", False,
             1, "tests: 1 passed, 1 failed"),
            ("a ctest test that was not run is skipped", [("Dates", "run"), ("Slow", "notrun")],
             {"Dates": gtest("Dates", passed=1)}, None, False, 0, "tests: 1 passed, 0 failed, 1 skipped"),
            ("nothing that passed is no success", [], {}, None, False, 1, "tests: 0 passed, 0 failed"),
        ]
        for what, ctest, suites, browser, missing, status, last in cases:
            with self.subTest(what):
                code, lines = self.run_tool(junit(ctest), suites, browser, missing)
                self.assertEqual(lines[-1], last)
                self.assertEqual(code, status)

    def test_each_skip_says_why_above_the_verdict(self):
        code, lines = self.run_tool(junit([("Store", "run")]),
                                    {"Store": gtest("Store", passed=1, skipped=["needs an unprivileged user"])})
        self.assertEqual(code, 0)
        self.assertEqual(lines, ["skipped: Store.S0: needs an unprivileged user", "tests: 1 passed, 0 failed, 1 skipped"])

    def test_unreadable_desktop_results_fail_the_run(self):
        code, lines = self.run_tool("not xml at all")
        self.assertEqual(code, 1)
        self.assertEqual(lines[-1], "tests: 0 passed, 1 failed")


if __name__ == "__main__":
    unittest.main()
