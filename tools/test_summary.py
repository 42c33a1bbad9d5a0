#!/usr/bin/env python3
"""The test command's verdict: one line counting every desktop and browser test together.

    tools/test_summary.py --ctest JUNIT [--gtest DIR] [--browser LOG] [--browser-missing]

JUNIT is ctest's --output-junit file. DIR holds the XML each test-program run wrote (--gtest_output): a ctest test
that ran a suite counts that suite's cases, one that left no XML counts as one test. LOG is what `node --test`
printed (its closing "# pass N" lines); --browser-missing counts the browser tests as one failure, for a run that
never got to them. Prints why each skipped case was skipped, then "N passed, N failed" (", N skipped" when any were),
and exits 1 when anything failed or nothing ran.
"""

import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET


def result_file(directory, ctest_name):
    # The registration names each suite's file after the suite, with a parameterised suite's "/" made "_".
    return os.path.join(directory, ctest_name.replace("/", "_") + ".xml")


# Each skipped case and why, as "Suite.Case: reason", printed above the verdict.
skip_reasons = []


def count_gtest(path):
    """(passed, failed, skipped) from one test program's XML; None when the file cannot be read."""
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError):
        return None
    passed = failed = skipped = 0
    for case in root.iter("testcase"):
        if case.get("status") == "notrun":
            continue  # a disabled case
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            skipped += 1
            why = case.find("skipped")
            # The message is the place of the skip, then the test's own words.
            message = (why.get("message") or why.text or "") if why is not None else ""
            reason = message.strip().splitlines()[-1] if message.strip() else "no reason given"
            skip_reasons.append("%s.%s: %s" % (case.get("classname"), case.get("name"), reason))
        else:
            passed += 1
    return passed, failed, skipped


def count_desktop(junit, gtest_dir):
    passed = failed = skipped = 0
    root = ET.parse(junit).getroot()
    for case in root.iter("testcase"):
        status = case.get("status")
        counted = count_gtest(result_file(gtest_dir, case.get("name", ""))) if gtest_dir else None
        if counted is None:
            if status == "run":
                passed += 1
            elif status == "notrun":
                skipped += 1
            else:
                failed += 1
            continue
        p, f, s = counted
        # A suite whose every case passed can still fail as a process (a leak found at exit, a crash after the
        # last case): that is one failure more.
        if status != "run" and f == 0:
            f = 1
        passed, failed, skipped = passed + p, failed + f, skipped + s
    return passed, failed, skipped


def count_browser(log):
    counts = {}
    with open(log, encoding="utf-8", errors="replace") as text:
        for line in text:
            match = re.match(r"^# (pass|fail|skipped|cancelled|todo) (\d+)\s*$", line)
            if match:
                counts[match.group(1)] = int(match.group(2))
    if "pass" not in counts:
        return 0, 1, 0  # the runner never reached its summary
    return counts["pass"], counts.get("fail", 0) + counts.get("cancelled", 0), counts.get("skipped", 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ctest", required=True)
    parser.add_argument("--gtest")
    parser.add_argument("--browser")
    parser.add_argument("--browser-missing", action="store_true")
    args = parser.parse_args()

    try:
        passed, failed, skipped = count_desktop(args.ctest, args.gtest)
    except (OSError, ET.ParseError) as error:
        print("tests: the desktop results cannot be read (%s)" % error, file=sys.stderr)
        passed, failed, skipped = 0, 1, 0
    if args.browser:
        p, f, s = count_browser(args.browser)
        passed, failed, skipped = passed + p, failed + f, skipped + s
    elif args.browser_missing:
        failed += 1
    for reason in skip_reasons:
        print("skipped: " + reason)
    line = "tests: %d passed, %d failed" % (passed, failed)
    if skipped:
        line += ", %d skipped" % skipped
    print(line)
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
