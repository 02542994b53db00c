#!/usr/bin/env python3
"""Checks that what the suite runs as test functions tests something.

- Qt Test runs every private slot that takes nothing and returns nothing as a
  test function.  A static helper standing among the slots (a function that
  adds a data table's rows, say) is run as a test of its own and reported
  as passing: helpers go outside the slots sections.
- A class registered with ZORVIK_TEST runs offscreen, where no X display is:
  a class that reaches the X server (QX11Application) can only skip there.
  It is registered with ZORVIK_XTEST and runs under a virtual X server.

  testfunctions.py DIR...   exits 1, naming file and line, on either fault
"""
import os
import re
import sys

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])+\'')
ACCESS = re.compile(r"^\s*(?:public|protected|private)\s*(?:slots|Q_SLOTS)?\s*:|^\s*(?:signals|Q_SIGNALS)\s*:")
SLOTS = re.compile(r"^\s*(?:public|protected|private)\s+(?:slots|Q_SLOTS)\s*:")
STATIC_TEST = re.compile(r"^\s*static\s+(?:inline\s+)?void\s+(\w+)\s*\(\s*(?:void)?\s*\)")


def blank(match):
    # Keeps the line count.
    return re.sub(r"[^\n]", " ", match.group(0))


def faults_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        raw = f.read()
    text = STRING.sub(blank, COMMENT.sub(blank, raw))
    faults = []
    depth = 0
    slots_depth = None
    for number, line in enumerate(text.split("\n"), 1):
        if slots_depth is not None and (depth < slots_depth or (depth == slots_depth and ACCESS.match(line))):
            slots_depth = None
        if SLOTS.match(line):
            slots_depth = depth
        elif slots_depth is not None and depth == slots_depth:
            m = STATIC_TEST.match(line)
            if m:
                faults.append(f"{path}:{number}: {m.group(1)}() is a helper among the slots: Qt Test runs it "
                              "as a test function; move it out of the slots section")
        depth += line.count("{") - line.count("}")
    if re.search(r"^ZORVIK_TEST\(", text, re.M) and "QX11Application" in text:
        number = text[:text.index("QX11Application")].count("\n") + 1
        faults.append(f"{path}:{number}: reaches the X server but its class runs offscreen (ZORVIK_TEST): "
                      "register it with ZORVIK_XTEST")
    return faults


def main(dirs):
    faults = []
    for top in dirs:
        for root, _, files in os.walk(top):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    faults += faults_of(os.path.join(root, name))
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
