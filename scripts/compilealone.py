#!/usr/bin/env python3
"""Compiles every source that a group compiles after another one alone.

A source compiled in a group (see unitygroups.py) sees what the members
before it included: one that uses a header it never includes builds grouped
and fails alone (-DZORVIK_UNITY=OFF).  This checks each such source with
the compiler, syntax only, with its group's own flags and precompiled
header; the first member of each group is compiled alone already.  A
member is compiled only when a member before it reaches an include (through
the project's headers) that it does not reach itself: otherwise it sees
alone all that it saw in its group (--all compiles every member).

  compilealone.py BUILD_DIR [--jobs N] [--all] [--changed-since REV] [SOURCE...]
      checks the sources of BUILD_DIR's groups (those given, or those git
      reports changed since REV, or all); exits 1 naming each source that
      does not compile alone, with the compiler's first errors
"""
import argparse
import functools
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def groups_of(build):
    """{unity file: [member sources in order]} of every target's groups."""
    unity = os.path.join(build, "unity")
    out = {}
    for name in sorted(os.listdir(unity)):
        if not name.endswith(".txt") or name in ("sources.txt",):
            continue
        target = name[:-4]
        with open(os.path.join(unity, name)) as f:
            for line in f:
                group, _, src = line.rstrip("\n").partition(" ")
                if src.endswith((".cpp", ".cxx", ".cc")):
                    out.setdefault((target, group), []).append(src)
    return out


def commands_of(build):
    """{(target, group): compile command of the group's unity file}."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    out = {}
    for e in entries:
        base = os.path.basename(e["file"])
        if base.startswith("unity_") and base.endswith("_cxx.cxx"):
            group = base[len("unity_"):-len("_cxx.cxx")]
            out[group] = e
    return out


def alone_command(entry, src):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    cmd = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c"):
            skip = True
            continue
        if a == entry["file"]:
            continue
        cmd.append(a)
    # The compiler launcher (ccache through cmake -E env) is left out: a
    # syntax check writes nothing it could keep.
    while cmd and not (cmd[0].endswith(("c++", "g++", "clang++")) or "/c++" in cmd[0]):
        cmd.pop(0)
    return cmd + ["-fsyntax-only", src], entry["directory"]


IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
# What a header declares that a source could use without naming the
# header: its classes, structs, unions, enums (defined, not only declared)
# and their enumerators, aliases, macros and named constants.
DECLARED = re.compile(r"""
    \b(?:class|struct|union|enum(?:\s+class)?)\s+(?:[A-Z_]+_EXPORT\s+|KESTRIN_API\s+)?([A-Za-z_]\w*)\s*(?:[:{]|final)
  | ^[ \t]*\#[ \t]*define[ \t]+([A-Za-z_]\w*)
  | \btypedef\b[^;{(]*?\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*;
  | \busing\s+([A-Za-z_]\w*)\s*=
  | \bconst(?:expr|init)?\s+[\w:<>]+\s+(k[A-Z]\w*|[A-Z][A-Z0-9_]+)\s*(?:=|\{|\[)
""", re.X | re.M)
ENUM_BODY = re.compile(r"\benum\b[^;{]*\{([^}]*)\}")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.M)


class Reach:
    """The includes a source reaches: every include line it holds, and those
    of the project headers they name, found in the command's -I folders."""

    def __init__(self, cmd):
        self.dirs = []
        for i, a in enumerate(cmd):
            if a.startswith("-I") and len(a) > 2:
                self.dirs.append(a[2:])
            elif a == "-I" and i + 1 < len(cmd):
                self.dirs.append(cmd[i + 1])

    @functools.lru_cache(maxsize=None)
    def includes(self, path):
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            return ()
        return tuple(INCLUDE.findall(text))

    @functools.lru_cache(maxsize=None)
    def names(self, path):
        """The identifiers a file holds (its comments left out)."""
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                return frozenset(IDENT.findall(COMMENT.sub(" ", f.read())))
        except OSError:
            return frozenset()

    @functools.lru_cache(maxsize=None)
    def declared(self, path):
        """What a header declares at the start of a line: its classes,
        structs, enums, aliases, macros, functions and constants."""
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = COMMENT.sub(" ", f.read())
        except OSError:
            return frozenset()
        names = {n for m in DECLARED.finditer(text) for n in m.groups() if n}
        for body in ENUM_BODY.findall(text):
            names |= set(re.findall(r"(?:^|,)\s*([A-Za-z_]\w*)", body))
        return frozenset(names)

    def resolve(self, kind, name, beside):
        places = ([beside] if kind == '"' else []) + self.dirs
        for d in places:
            full = os.path.normpath(os.path.join(d, name))
            if os.path.isfile(full):
                return full
        return None

    @functools.lru_cache(maxsize=None)
    def of(self, path):
        seen = set()
        todo = [path]
        while todo:
            p = todo.pop()
            for kind, name in self.includes(p):
                full = self.resolve(kind, name, os.path.dirname(p))
                key = full or name
                if key in seen:
                    continue
                seen.add(key)
                if full and not full.startswith("/usr/"):
                    todo.append(full)
        return frozenset(seen)


def changed_since(rev, root):
    out = subprocess.run(["git", "-C", root, "diff", "--name-only", rev, "--"],
                         capture_output=True, text=True, check=True).stdout
    return {os.path.join(root, line) for line in out.split()}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--changed-since")
    ap.add_argument("--all", action="store_true")
    ap.add_argument("--list", action="store_true", help="only name the sources it would compile")
    ap.add_argument("sources", nargs="*")
    opts = ap.parse_intermixed_args()
    build = os.path.abspath(opts.build)
    groups = groups_of(build)
    commands = commands_of(build)
    wanted = {os.path.abspath(s) for s in opts.sources}
    if opts.changed_since:
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        wanted |= changed_since(opts.changed_since, root)
    jobs = []
    reaches = {}
    for (target, group), members in groups.items():
        entry = commands.get(group)
        if entry is None:
            print(f"no compile command for the group {group} of {target}: configure again")
            return 1
        reach = None
        before = set()
        for i, src in enumerate(members):
            cmd = alone_command(entry, src)
            if reach is None:
                dirs = tuple(a for a in cmd[0] if a.startswith("-I"))
                reach = reaches.setdefault(dirs, Reach(cmd[0]))
            mine = reach.of(src)
            # What it could have taken from the headers only the members
            # before it reach: a name of theirs it holds that none of its
            # own headers holds.
            needed = i > 0 and opts.all
            if i > 0 and not needed:
                others = set()
                for h in before - mine:
                    if os.path.isfile(h):
                        others |= reach.declared(h)
                if others:
                    own = set()
                    for h in mine:
                        if os.path.isfile(h):
                            own |= reach.declared(h)
                    needed = bool((reach.names(src) - own - reach.declared(src)) & others)
            before |= mine
            if not needed or ((opts.sources or opts.changed_since) and src not in wanted):
                continue
            jobs.append(cmd + (src,))

    if opts.list:
        for job in jobs:
            print(job[2])
        return 0

    def run(job):
        cmd, cwd, src = job
        r = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True)
        return src, r.returncode, r.stderr

    failed = 0
    with ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        for src, rc, err in pool.map(run, jobs):
            if rc != 0:
                failed += 1
                errors = [l for l in err.splitlines() if "error" in l][:5]
                print(f"{src} does not compile alone:")
                for l in errors:
                    print(f"  {l}")
    print(f"{len(jobs)} grouped sources compiled alone, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
