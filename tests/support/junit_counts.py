#!/usr/bin/env python3
"""Reads a JUnit XML report as a CI reader would and prints its counts: "tests=N failures=F skipped=S".

Fails (status 1, saying why) when the file is no XML, is not one suite in <testsuites>, or the counts
it states differ from its test cases, or a failed or skipped case has no message.
"""
import sys
import xml.etree.ElementTree as ElementTree


def counts(path):
    root = ElementTree.parse(path).getroot()
    if root.tag != "testsuites":
        raise ValueError(f"the root is <{root.tag}>, not <testsuites>")
    suites = root.findall("testsuite")
    if len(suites) != 1:
        raise ValueError(f"{len(suites)} test suites, not one")
    suite = suites[0]
    cases = suite.findall("testcase")
    failed = [case for case in cases if case.find("failure") is not None]
    skipped = [case for case in cases if case.find("skipped") is not None]
    for case in failed + skipped:
        outcome = case.find("failure") if case in failed else case.find("skipped")
        if not outcome.get("message"):
            raise ValueError(f"{case.get('name')}: no message")
    for case in cases:
        if not case.get("name") or float(case.get("time")) < 0:
            raise ValueError(f"a test case without a name or a time: {case.attrib}")
    stated = {"tests": len(cases), "failures": len(failed), "skipped": len(skipped), "errors": 0}
    for element in (root, suite):
        for key, value in stated.items():
            if int(element.get(key)) != value:
                raise ValueError(f"<{element.tag}> says {key}={element.get(key)}, its cases {value}")
    return f"tests={len(cases)} failures={len(failed)} skipped={len(skipped)}"


if __name__ == "__main__":
    try:
        print(counts(sys.argv[1]))
    except (OSError, ValueError, TypeError, ElementTree.ParseError) as error:
        print(f"{sys.argv[1]}: {error}", file=sys.stderr)
        sys.exit(1)
