#!/usr/bin/env python3
"""Sums up a CTest run from its JUnit file: test_summary.py JUNIT_XML SECONDS

Prints the count of tests run, passed, skipped and failed and the time, then one line for each
skipped test with the reason it gave (GoogleTest's GTEST_SKIP message, or a line 'skipped: WHY'
that a script test prints before it exits with the skip status), and one for each failure.
"""
import sys
import xml.etree.ElementTree as ET


def skip_reason(output: str) -> str:
    lines = [line.strip() for line in output.splitlines()]
    for i, line in enumerate(lines):
        if line.endswith(': Skipped') and i + 1 < len(lines) and lines[i + 1]:
            return lines[i + 1]  # GoogleTest: "file:line: Skipped" then the message
    for line in reversed(lines):
        if line.lower().startswith('skipped: '):
            return line[len('skipped: '):]
    return 'no reason given'


def duration(seconds: float) -> str:
    minutes, rest = divmod(round(seconds), 60)
    return f'{minutes} min {rest} s' if minutes else f'{rest} s'


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    cases = ET.parse(sys.argv[1]).getroot().iter('testcase')
    passed, skipped, failed = [], [], []
    for case in cases:
        name = case.get('name', '?')
        output = case.findtext('system-out') or ''
        if case.find('skipped') is not None or case.get('status') in ('skipped', 'notrun'):
            skipped.append((name, skip_reason(output)))
        elif case.find('failure') is not None or case.get('status') == 'fail':
            failed.append(name)
        else:
            passed.append(name)
    run = len(passed) + len(failed)
    print(f'tests: {run} run, {len(passed)} passed, {len(skipped)} skipped, {len(failed)} failed '
          f'in {duration(float(sys.argv[2]))}')
    for name, why in skipped:
        print(f'  skipped {name}: {why}')
    for name in failed:
        print(f'  FAILED {name}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
