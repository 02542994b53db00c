#!/usr/bin/env python3
"""Groups a target's sources for a unity build, or checks such groups.

Compiling several sources as one loads the precompiled header and parses the
shared headers once per group instead of once per source.  Sources are put in
one group only where that cannot change what either of them means:

- a name a source keeps to itself (anonymous namespace, `static`, a constant,
  a class or free function of its own, a macro, a using-declaration) must not
  appear anywhere in another member or in the project headers it includes,
  so no clash and no silent choice of another file's overload;
- a namespace a source opens for the rest of the file (`using namespace`) is
  open in the members after it too: none of them may declare a name of it or
  name a function of it;
- a name declared only inside named namespaces is out of the sight of a
  member that never names those namespaces (a test source's namespace of
  its own);
- a source that defines a file-local operator, qHash or swap, defines a
  macro before an include or sets a pragma stays alone.

The scan is of tokens, not a compiler's: where it is unsure it keeps
sources apart.  A clash it missed of two names of one kind stops the build.

  unitygroups.py plan --sources FILE --size N --outdir DIR [--cache FILE]
      groups the sources of each "<target> <source>" line of FILE; writes
      "<group> <source>" lines to DIR/<target>.txt (a source left alone has
      no line); --cache keeps the scans of the files for the next run
  unitygroups.py check FILE...
      exits 1, naming the pair, if a group of the files is no longer safe
"""
import functools
import os
import re
import sys

KEYWORDS = set("""
alignas alignof and asm auto bool break case catch char char8_t char16_t
char32_t class co_await co_return co_yield concept const consteval constexpr
constinit const_cast continue decltype default delete do double dynamic_cast
else enum explicit export extern false float for friend goto if inline int
long mutable namespace new noexcept not nullptr operator or private protected
public register reinterpret_cast requires return short signed sizeof static
static_assert static_cast struct switch template this thread_local throw true
try typedef typeid typename union unsigned using virtual void volatile
wchar_t while final override
""".split())

LITERAL_NAMESPACES = {
    "Qt::StringLiterals", "Qt::Literals::StringLiterals", "Qt::Literals",
    "std::chrono_literals", "std::literals", "std::literals::chrono_literals",
    "std::string_literals", "std::literals::string_literals",
    "std::string_view_literals",
}
ADL_NAMES = {"qHash", "swap", "begin", "end", "size", "data", "get"}
# Macros that declare nothing the other members could see.
QUIET_MACROS = {"Q_OBJECT", "Q_GADGET", "Q_DECLARE_METATYPE", "Q_ENUM",
                "Q_DECLARE_FLAGS", "Q_DECLARE_OPERATORS_FOR_FLAGS"}

TOKEN = re.compile(r"""
    (?P<raw>R"(?P<delim>[^(\s]{0,16})\((?:.|\n)*?\)(?P=delim)")
  | (?P<str>"(?:\\.|[^"\\\n])*")
  | (?P<chr>'(?:\\.|[^'\\\n])+')
  | (?P<lc>//[^\n]*)
  | (?P<bc>/\*(?:.|\n)*?\*/)
  | (?P<pp>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<num>\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*)
  | (?P<id>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<op>::|->|<<=|>>=|<=>|[-+*/%^&|=<>!]=|&&|\|\||<<|\+\+|--|[{}()\[\];,:<>=~!?.*&|^%+/-])
""", re.X | re.M)

_cache = {}
# Names declared in each named namespace (true for a function) and the files
# that declare them, from the files the sources at hand reach (see
# see_files): what a group's compile can see.
NAMESPACE_NAMES = {}
NAMESPACE_FILES = {}
# The files that name each function of those namespaces.
NAMED_IN = {}


class Source:
    def __init__(self, path):
        self.path = path
        self.tokens = set()      # every identifier the file names
        self.local = set()       # names it keeps to itself
        self.includes = []       # "..." includes
        self.alone = ""          # why it may not share a group
        self.opens = set()       # namespaces opened for the rest of the file
        self.declares = {}       # namespace -> {name: is a function}
        self.scoped = {}         # name -> the outer named namespaces it is
                                 # declared in, for names declared in none else
        self._outside = set()
        self._scan()

    def _scan(self):
        with open(self.path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        toks = []
        seen_include_after_define = False
        defined_before = False
        for m in TOKEN.finditer(text):
            kind = m.lastgroup
            if kind in ("lc", "bc", "str", "chr", "num", "raw", "delim"):
                continue
            if kind == "pp":
                self._directive(m.group("pp"))
                line = m.group("pp").strip()
                if re.match(r"#\s*define\b", line):
                    defined_before = True
                elif re.match(r"#\s*include\b", line) and defined_before:
                    seen_include_after_define = True
                continue
            toks.append(m.group(kind))
        if seen_include_after_define:
            self.alone = self.alone or "defines a macro before an include"
        self.tokens.update(t for t in toks if t[0].isalpha() or t[0] == "_")
        self._declarations(toks)
        for name in self._outside:
            self.scoped.pop(name, None)
        self.scoped = {n: sorted(ns) for n, ns in self.scoped.items()}
        del self._outside

    def _directive(self, line):
        body = re.sub(r"\\\n", " ", line).strip()[1:].strip()
        m = re.match(r'include\s*"([^"]+)"', body)
        if m:
            self.includes.append(m.group(1))
            return
        m = re.match(r"(define|undef)\s+([A-Za-z_][A-Za-z0-9_]*)", body)
        if m:
            self.local.add(m.group(2))
            self._outside.add(m.group(2))
            return
        if re.match(r"pragma\b", body) and not re.match(r"pragma\s+once\b", body):
            self.alone = self.alone or "sets a pragma"

    def _declarations(self, toks):
        # What each open brace belongs to: "ns", "anon" or "other".
        stack = []
        path = []
        self._ns = ""
        stmt = []
        i = 0
        n = len(toks)
        while i < n:
            t = toks[i]
            at_ns_scope = all(s in ("ns", "anon") for s in stack)
            if t == "{":
                kind = "other"
                if stmt and stmt[0] == "namespace":
                    kind = "anon" if len(stmt) == 1 else "ns"
                elif stmt and stmt[-1] == "extern":
                    kind = "ns"
                elif stmt[:2] == ["inline", "namespace"]:
                    kind = "ns"
                if kind != "other" or not at_ns_scope:
                    stack.append(kind)
                    path.append("".join(stmt[1:]) if kind == "ns" and stmt[0] == "namespace" else "")
                    self._ns = "::".join(p for p in path if p) if at_ns_scope else None
                    stmt = []
                    i += 1
                    continue
                in_anon = "anon" in stack
                self._statement(stmt + ["{"], in_anon)
                depth = 1
                j = i + 1
                while j < n and depth:
                    if toks[j] == "{":
                        depth += 1
                    elif toks[j] == "}":
                        depth -= 1
                    j += 1
                if depth:
                    self.alone = self.alone or "has braces the scan cannot pair"
                # Enumerators of an unscoped enum are names of the scope.
                if "enum" in stmt:
                    after = stmt[stmt.index("enum") + 1:]
                    if not after or after[0] not in ("class", "struct"):
                        body = toks[i + 1:j - 1]
                        for k, b in enumerate(body):
                            if _is_id(b) and (k == 0 or body[k - 1] == ","):
                                self._add_local(b)
                i = j
                if _is_function(stmt):
                    stmt = []
                else:
                    # `struct X { } x;` and `T x = { };` end at their `;`.
                    stmt = stmt + ["{", "}"]
                continue
            if t == "}":
                if not stack:
                    self.alone = self.alone or "has braces the scan cannot pair"
                else:
                    stack.pop()
                    path.pop()
                    self._ns = "::".join(p for p in path if p)
                stmt = []
                i += 1
                continue
            if t == ";":
                if at_ns_scope:
                    self._statement(stmt, "anon" in stack)
                stmt = []
                i += 1
                continue
            stmt.append(t)
            i += 1
        if stack:
            self.alone = self.alone or "has braces the scan cannot pair"

    def _add_local(self, name, in_anon=True, func=False):
        if name in KEYWORDS or not _is_id(name):
            return
        self.local.add(name)
        if self._ns:
            names = self.declares.setdefault(self._ns, {})
            names[name] = names.get(name, False) or func
            self.scoped.setdefault(name, set()).add(self._ns.split("::")[0])
        else:
            self._outside.add(name)
        if name in ADL_NAMES:
            self.alone = self.alone or "defines %s of its own" % name

    def _statement(self, s, in_anon):
        if not s:
            return
        if s[0] == "using":
            if len(s) > 1 and s[1] == "namespace":
                target = "".join(s[2:])
                if target not in LITERAL_NAMESPACES:
                    self.opens.add(target)
                return
            if len(s) > 2 and s[2] == "=":
                self._add_local(s[1], in_anon, True)
            else:
                self._add_local(s[-1], in_anon, True)
            return
        if s[0] == "namespace" and len(s) > 2 and s[2] == "=":
            self._add_local(s[1], in_anon, True)
            return
        if s[0] == "template" and "<" in s:
            # Drop the parameter list.
            depth = 0
            for k, t in enumerate(s):
                if t == "<":
                    depth += 1
                elif t == ">":
                    depth -= 1
                    if depth == 0:
                        s = s[k + 1:]
                        break
                elif t == ">>":
                    depth -= 2
                    if depth <= 0:
                        s = s[k + 1:]
                        break
            if not s:
                return
        if s[0] in ("extern", "friend"):
            return
        # Out-of-class definitions of members (`T Class::name(...)`) name
        # nothing new; neither do explicit specialisations of others' names.
        local_linkage = in_anon or "static" in s[:3] or "constexpr" in s[:3] or "const" in s[:3]
        paren = 0
        angle = 0
        for k, t in enumerate(s):
            if t == "(":
                paren += 1
                continue
            if t == ")":
                paren -= 1
                continue
            if paren:
                continue
            # Template arguments of a declaration's type name nothing.
            if t == "<":
                angle += 1
                continue
            if t in (">", ">>"):
                angle = max(0, angle - len(t))
                continue
            if angle:
                continue
            if t == "operator":
                if local_linkage or not _qualified(s, k):
                    self.alone = self.alone or "defines an operator of its own"
                return
            if t in ("struct", "class", "union", "enum") and k + 1 < len(s):
                name = s[k + 1]
                if name in ("class", "struct"):
                    name = s[k + 2] if k + 2 < len(s) else ""
                if _is_id(name) and not (k + 2 < len(s) and s[k + 2] == "::"):
                    self._add_local(name, in_anon, True)
                return
            if not _is_id(t) or t in KEYWORDS:
                continue
            nxt = s[k + 1] if k + 1 < len(s) else ";"
            prev = s[k - 1] if k else ""
            if nxt == "::":
                continue
            if prev == "::":
                if nxt == "(":
                    return
                continue
            if nxt == "(":
                if re.fullmatch(r"[A-Z][A-Z0-9_]+", t) and k == 0:
                    # A macro at file scope: the names it is handed.
                    if t not in QUIET_MACROS:
                        self._macro_args(s, k + 1, in_anon)
                    return
                self._add_local(t, in_anon, func=True)
                return
            if nxt in ("=", "{", "[", ";", ",", ":") and k > 0:
                self._add_local(t, in_anon, True)
                if nxt != ",":
                    return

    def _macro_args(self, s, start, in_anon):
        depth = 0
        for t in s[start:]:
            if t == "(":
                depth += 1
            elif t == ")":
                depth -= 1
                if depth == 0:
                    break
            elif _is_id(t) and t not in KEYWORDS and not re.match(r"Q[A-Z]", t):
                self._add_local(t, in_anon, func=True)


def _is_function(stmt):
    """A statement ending in a function's body: a parameter list at the top
    level, no `=` before it, not a class or enum head."""
    depth = 0
    for t in stmt:
        if t in ("struct", "class", "union", "enum") and depth == 0:
            return False
        if t == "=" and depth == 0:
            return False
        if t == "(":
            if depth == 0:
                return True
            depth += 1
        elif t == ")":
            depth -= 1
    return not stmt


def _is_id(t):
    return bool(t) and (t[0].isalpha() or t[0] == "_")


def _qualified(s, k):
    return k >= 2 and s[k - 1] == "::"


# Asked again for the same paths throughout a run: each answer is kept.
_realpath = functools.lru_cache(maxsize=None)(os.path.realpath)
_isfile = functools.lru_cache(maxsize=None)(os.path.isfile)


def source(path):
    path = _realpath(path)
    if path not in _cache:
        st = os.stat(path)
        stamp = (st.st_mtime_ns, st.st_size)
        kept = _kept.get(path)
        if kept and kept[0] == stamp:
            _cache[path] = kept[1]
        else:
            _cache[path] = Source(path)
            _kept[path] = (stamp, _cache[path])
            _kept_changed[0] = True
    return _cache[path]


# Scans kept between runs (a configure runs this once a target), by file
# time and size.
_kept = {}
_kept_changed = [False]


FIELDS = ("tokens", "local", "includes", "alone", "opens", "declares", "scoped")


def load_kept(path):
    import json
    try:
        with open(path, encoding="utf-8") as f:
            kept = json.load(f)
        if not isinstance(kept, dict) or kept.get("version") != KEPT_VERSION:
            return
        for name, entry in kept["files"].items():
            src = Source.__new__(Source)
            src.path = name
            src.tokens = set(entry["tokens"])
            src.local = set(entry["local"])
            src.includes = list(entry["includes"])
            src.alone = str(entry["alone"])
            src.opens = set(entry["opens"])
            src.declares = {ns: dict(names) for ns, names in entry["declares"].items()}
            src.scoped = {n: list(ns) for n, ns in entry["scoped"].items()}
            _kept[name] = (tuple(entry["stamp"]), src)
    except (OSError, ValueError, KeyError, TypeError, AttributeError):
        _kept.clear()


def save_kept(path):
    import json
    import tempfile
    if not _kept_changed[0]:
        return
    files = {}
    for name, (stamp, src) in _kept.items():
        entry = {"stamp": list(stamp)}
        for field in FIELDS:
            value = getattr(src, field)
            entry[field] = sorted(value) if isinstance(value, set) else value
        files[name] = entry
    d = os.path.dirname(path) or "."
    fd, tmp = tempfile.mkstemp(dir=d, prefix=".scans")
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            json.dump({"version": KEPT_VERSION, "files": files}, f)
        os.replace(tmp, path)
    except OSError:
        if os.path.exists(tmp):
            os.unlink(tmp)


# Changes with the scan's rules: a cache of another version is not read.
KEPT_VERSION = 2


_reach = {}


def reach(path, roots):
    """Identifiers of the file and of every project header it includes."""
    key = _realpath(path)
    if key not in _reach:
        _reach[key] = _reach_uncached(path, roots)
    return _reach[key]


def _reach_uncached(path, roots):
    names = set()
    for p in reach_files(path, roots):
        names |= source(p).tokens
    return names


_reach_files = {}


def reach_files(path, roots):
    """The file and every project header it includes."""
    key = _realpath(path)
    if key not in _reach_files:
        seen = set()
        todo = [key]
        while todo:
            p = todo.pop()
            if p in seen:
                continue
            seen.add(p)
            todo.extend(_included(p, roots))
        _reach_files[key] = seen
    return _reach_files[key]


def named_outside(path, ns, names):
    """Those of names that the file or its headers name, but for the headers
    that declare into namespace ns: their code is in it already."""
    me = _realpath(path)
    skip = NAMESPACE_FILES.get(ns, set()) - {me}
    files = reach_files(path, include_roots(path)) - skip
    return {n for n in names if not NAMED_IN.get(n, set()).isdisjoint(files)}


_includes = {}


def _included(path, roots):
    """Every file a quoted include of path may name."""
    if path not in _includes:
        found = []
        for inc in source(path).includes:
            for base in [os.path.dirname(path)] + roots:
                cand = os.path.normpath(os.path.join(base, inc))
                if _isfile(cand):
                    found.append(_realpath(cand))
        _includes[path] = found
    return _includes[path]


def include_roots(path):
    """Folders a quoted include may be found in: the project's top, every
    library's folder and the tests' common folder.  Every match counts."""
    top = _realpath(os.path.join(os.path.dirname(__file__), ".."))
    if top not in _roots:
        roots = [top, os.path.join(top, "tests", "common")]
        for d in sorted(os.listdir(top)):
            full = os.path.join(top, d)
            if os.path.isdir(full) and not d.startswith(".") and not d.startswith("build"):
                roots.append(full)
        _roots[top] = roots
    return _roots[top]


_roots = {}


def conflict(a, b):
    """The names that keep a and b out of one group (none: they may share)."""
    key = (a, b) if a < b else (b, a)
    if key not in _conflicts:
        _conflicts[key] = sorted(set(_conflict(a, b) + _conflict(b, a)))
    return _conflicts[key]


_conflicts = {}


def _conflict(a, b):
    """Names of a's own that b would see."""
    sa, rb = source(a), reach(b, include_roots(b))
    # A name declared only in named namespaces that b never names is out of
    # b's sight (a namespace of the file's own, say).
    clash = {n for n in sa.local if n in rb
             and not (n in sa.scoped and rb.isdisjoint(sa.scoped[n]))}
    # A namespace a opens for the rest of the file is open in b too: a name
    # of it b declares itself would be ambiguous, and a function of it b
    # calls could be chosen over b's own.
    sb = source(b)
    for ns in sa.opens - sb.opens:
        if ns not in NAMESPACE_NAMES:
            clash.add("namespace " + ns)
            continue
        names = NAMESPACE_NAMES[ns]
        clash |= {n for n in names if n in sb.local}
        clash |= named_outside(b, ns, [n for n, func in names.items() if func])
    return sorted(clash)


def see_files(sources):
    """Take the namespaces' names from what these sources reach."""
    NAMESPACE_NAMES.clear()
    NAMESPACE_FILES.clear()
    _conflicts.clear()
    files = set()
    for src in sources:
        files |= reach_files(src, include_roots(src))
    for f in sorted(files):
        for ns, names in source(f).declares.items():
            table = NAMESPACE_NAMES.setdefault(ns, {})
            for name, func in names.items():
                table[name] = table.get(name, False) or func
            NAMESPACE_FILES.setdefault(ns, set()).add(f)
    NAMED_IN.clear()
    functions = {n for names in NAMESPACE_NAMES.values() for n, func in names.items() if func}
    for f in files:
        for n in functions & source(f).tokens:
            NAMED_IN.setdefault(n, set()).add(f)


def group(target, size, out, sources):
    lines = []
    groups = []
    sources = sorted(s for s in sources if s.endswith(".cpp"))
    see_files(sources)
    for src in sources:
        if source(src).alone:
            continue
        for g in groups:
            if len(g) < size and not any(conflict(src, m) for m in g):
                g.append(src)
                break
        else:
            groups.append([src])
    for k, g in enumerate(groups):
        if len(g) < 2:
            continue
        for m in g:
            lines.append("%s_%d %s" % (target, k, m))
    text = "\n".join(lines) + ("\n" if lines else "")
    old = None
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)


def check(files):
    bad = 0
    for path in files:
        groups = {}
        with open(path, encoding="utf-8") as f:
            for line in f:
                name, _, src = line.strip().partition(" ")
                if src:
                    groups.setdefault(name, []).append(src)
        see_files([m for g in groups.values() for m in g if os.path.exists(m)])
        for name, members in sorted(groups.items()):
            for k, a in enumerate(members):
                if not os.path.exists(a):
                    continue
                if source(a).alone:
                    print("%s: %s now %s; configure again" % (name, a, source(a).alone))
                    bad = 1
                for b in members[k + 1:]:
                    if not os.path.exists(b):
                        continue
                    c = conflict(a, b)
                    if c:
                        print("%s: %s and %s share %s; configure again"
                              % (name, a, b, ", ".join(c[:5])))
                        bad = 1
    return bad


SELFTEST = {
    # Helpers of one name, in an anonymous namespace and `static`: apart.
    "a_scaled.cpp": "namespace {\nint scaled(int v) { return v * 2; }\n}\nint useA() { return scaled(1); }\n",
    "b_scaled.cpp": "static double scaled(double v) { return v / 2; }\ndouble useB() { return scaled(1.0); }\n",
    # A constant of one and a plain use of the same word in another: apart.
    "c_const.cpp": "constexpr int kLimit = 5;\nint useC() { return kLimit; }\n",
    "d_uses.cpp": "int useD(int kLimit) { return kLimit + 1; }\n",
    # A macro leaks into whatever follows: apart from a file naming it.
    "e_macro.cpp": "#define WIDTH 10\nint useE() { return WIDTH; }\n",
    "f_width.cpp": "int WIDTH = 3;\n",
    # Enumerators of an unscoped enum are names of the file.
    "g_enum.cpp": "namespace { enum Mode { Idle, Busy }; }\nint useG() { return Busy; }\n",
    "h_busy.cpp": "bool Busy(int v) { return v > 0; }\n",
    # A file-local operator stays alone.
    "i_operator.cpp": "struct P { int x; };\nstatic bool operator==(P a, P b) { return a.x == b.x; }\n",
    # A namespace opened for the rest of the file: apart from a file that
    # names one of its names without opening it.
    "j_header.h": "#pragma once\nnamespace Tools { int clampTo(int v); }\n",
    "j_opens.cpp": "#include \"j_header.h\"\nusing namespace Tools;\nint useJ() { return clampTo(3); }\n",
    "k_clamp.cpp": "static long clampTo(long v) { return v; }\nlong useK() { return clampTo(2L); }\n",
    # ... and from a file that calls a function of that name declared
    # elsewhere: the opened one could be chosen instead.
    "n_header.h": "#pragma once\nlong clampTo(long v);\n",
    "n_calls.cpp": "#include \"n_header.h\"\nlong useN() { return clampTo(2L); }\n",
    # Names in a namespace of the file's own are out of other files' sight...
    "o_own.cpp": "namespace o_own {\nconstexpr int kSize = 1;\nint useO() { return kSize; }\n}\n",
    "p_own.cpp": "namespace p_own {\nconstexpr int kSize = 2;\nint useP() { return kSize; }\n}\n",
    # ... but not of a file that enters or names that namespace.
    "q_enters.cpp": "namespace o_own {\nint useQ() { return kSize + 1; }\n}\n",
    # Macros are not held by a namespace.
    "r_macro.cpp": "namespace r_own {\n#define DEPTH 4\nint useR() { return DEPTH; }\n}\n",
    "s_depth.cpp": "namespace s_own {\nint DEPTH = 5;\n}\n",
    # Files that share nothing of their own go together.
    "l_free.cpp": "int useL() { return 1; }\n",
    "m_free.cpp": "struct Local { int v = 2; };\nint useM() { return Local{}.v; }\n",
}


def selftest():
    import tempfile
    with tempfile.TemporaryDirectory() as d:
        for name, text in SELFTEST.items():
            with open(os.path.join(d, name), "w", encoding="utf-8") as f:
                f.write(text)
        p = lambda n: os.path.join(d, n)
        apart = [("a_scaled.cpp", "b_scaled.cpp"), ("c_const.cpp", "d_uses.cpp"),
                 ("e_macro.cpp", "f_width.cpp"), ("g_enum.cpp", "h_busy.cpp"),
                 ("j_opens.cpp", "k_clamp.cpp"), ("j_opens.cpp", "n_calls.cpp"),
                 ("o_own.cpp", "q_enters.cpp"), ("r_macro.cpp", "s_depth.cpp")]
        failures = []
        for a, b in apart:
            if not conflict(p(a), p(b)):
                failures.append("%s and %s were allowed together" % (a, b))
        if not source(p("i_operator.cpp")).alone:
            failures.append("a file-local operator was allowed in a group")
        for a, b in [("l_free.cpp", "m_free.cpp"), ("o_own.cpp", "p_own.cpp")]:
            if conflict(p(a), p(b)):
                failures.append("%s and %s were kept apart" % (a, b))
        out = os.path.join(d, "groups.txt")
        group("t", 8, out, [p(n) for n in SELFTEST if n.endswith(".cpp")])
        if check([out]):
            failures.append("a group made here fails its own check")
        with open(out, "a", encoding="utf-8") as f:
            f.write("t_x %s\nt_x %s\n" % (p("a_scaled.cpp"), p("b_scaled.cpp")))
        if not check([out]):
            failures.append("the check passed a group with a clash")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


def main(argv):
    if len(argv) >= 2 and argv[1] == "selftest":
        return selftest()
    if len(argv) >= 2 and argv[1] == "plan":
        args = argv[2:]
        value = lambda o: args[args.index(o) + 1] if o in args else None
        cache = value("--cache")
        if cache:
            load_kept(cache)
        targets = {}
        with open(value("--sources"), encoding="utf-8") as f:
            for line in f:
                target, _, src = line.rstrip("\n").partition(" ")
                if src:
                    targets.setdefault(target, []).append(src)
        for target, sources in targets.items():
            group(target, int(value("--size")),
                  os.path.join(value("--outdir"), target + ".txt"), sources)
        if cache:
            save_kept(cache)
        return 0
    if len(argv) >= 2 and argv[1] == "check":
        return check(argv[2:])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
