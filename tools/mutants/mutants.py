#!/usr/bin/env python3
"""Mutation runner for the game's C++ sources.

It finds mutation points with clang's own parser (the JSON AST dump of each
source, compiled with the flags of the build's compile_commands.json), applies
one mutant at a time to the working tree, rebuilds what the file touches, runs
the focused tests (the long replays excluded) and, for a mutant they let
through, the replays alone, and writes a table of what killed each mutant.

    tools/mutants/mutants.py points FILE...         the mutation points of files
    tools/mutants/mutants.py run --files FILE...    every mutant of these files
    tools/mutants/mutants.py run --sample N --seed S [--folders DIR...]
                                                    N mutants drawn across folders

See tools/mutants/README.md. The file under test is always restored, also when
the run is interrupted.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# Calls whose loss changes what the player hears or meets: a sound request,
# a record created, fired or spawned, or a record freed or despawned.
DROPPED_CALL = re.compile(r"^(?:\w*Sound\w*|Spawn\w+|Create\w+|Fire\w+|Launch\w+|Free\w+|Despawn\w+|"
                          r"PlayMusic\w*|StopMusic)$")

# Where a call stands as a statement of its own (a call used as a condition
# fails to build once dropped, and is counted so).
STATEMENT_PARENTS = {"CompoundStmt", "IfStmt", "ForStmt", "WhileStmt", "DoStmt", "CaseStmt",
                     "DefaultStmt", "LabelStmt"}

SWAPPED_OPERATORS = {
    "<": "<=", "<=": "<", ">": ">=", ">=": ">",
    "==": "!=", "!=": "==",
    "+": "-", "-": "+", "*": "/", "/": "*",
    "&&": "||", "||": "&&",
}

DEFAULT_FOLDERS = ["src/world", "src/enemies", "src/screens", "src/saves", "src/state"]
DEFAULT_REPLAYS = r"ReplayTest\.|RandomInputSoak"


def run(cmd, **kw):
    return subprocess.run(cmd, cwd=ROOT, text=True, capture_output=True, **kw)


# ---------------------------------------------------------------------------
# Mutation points

def compile_flags(build, path):
    """The include paths, defines and standard of the file's compile command."""
    db = os.path.join(build, "compile_commands.json")
    with open(db) as f:
        entries = json.load(f)
    full = os.path.realpath(os.path.join(ROOT, path))
    for e in entries:
        if os.path.realpath(e["file"]) == full:
            words = e.get("arguments") or e["command"].split()
            keep = []
            for w in words:
                if w.startswith(("-I", "-D", "-std=")):
                    keep.append(w)
            return keep
    # A header or a file no target compiles: the game's include path.
    return ["-I" + os.path.join(ROOT, "src"), "-I" + os.path.join(build, "generated"), "-std=c++20"]


def ast_of(build, path):
    cmd = ["clang++", "-fsyntax-only", "-Xclang", "-ast-dump=json"] + compile_flags(build, path) + [path]
    out = run(cmd)
    if out.returncode != 0 or not out.stdout:
        raise RuntimeError("clang could not read %s:\n%s" % (path, out.stderr[-2000:]))
    return json.loads(out.stdout)


class Walker:
    """Walks the AST in printing order, where a location names its file only
    when it differs from the one printed before it."""

    def __init__(self, target, data):
        self.target = os.path.realpath(target)
        self.data = data
        self.file = None
        self.points = []

    def note(self, loc):
        if not isinstance(loc, dict):
            return
        for k in ("spellingLoc", "expansionLoc"):
            if k in loc:
                self.note(loc[k])
        if "file" in loc:
            self.file = os.path.realpath(loc["file"])

    def walk(self, node, parent_kind=None, in_assert=False):
        self.note(node.get("loc"))
        rng = node.get("range", {})
        self.note(rng.get("begin"))
        here = self.file == self.target
        macro = any(k in (node.get("loc") or {}) for k in ("spellingLoc", "expansionLoc")) or \
            any(k in (rng.get("begin") or {}) for k in ("spellingLoc", "expansionLoc"))
        kind = node.get("kind")
        in_assert = in_assert or kind == "StaticAssertDecl"
        if here and not macro and not in_assert:
            self.consider(node, kind, parent_kind)
        self.note(rng.get("end"))
        for child in node.get("inner", []) or []:
            self.walk(child, kind, in_assert)

    def consider(self, node, kind, parent_kind):
        rng = node.get("range", {})
        if kind in ("IntegerLiteral", "FloatingLiteral"):
            b = rng.get("begin", {})
            if "offset" in b and "tokLen" in b:
                self.points.append({"kind": kind, "offset": b["offset"], "length": b["tokLen"],
                                    "value": node.get("value"), "type": node.get("type", {}).get("qualType", "")})
        elif kind == "BinaryOperator":
            # The dump gives no place for the operator itself: it is the token
            # between the end of the left operand and the start of the right.
            op = node.get("opcode")
            inner = node.get("inner") or []
            if op in SWAPPED_OPERATORS and len(inner) == 2:
                left = inner[0].get("range", {}).get("end", {})
                right = inner[1].get("range", {}).get("begin", {})
                if "offset" in left and "offset" in right and not any(
                        k in d for d in (left, right) for k in ("spellingLoc", "expansionLoc")):
                    gap_start = left["offset"] + left.get("tokLen", 0)
                    gap = self.data[gap_start:right["offset"]].decode("latin-1")
                    at = gap.find(op)
                    if at >= 0 and gap.strip() == op:
                        self.points.append({"kind": kind, "offset": gap_start + at, "length": len(op), "value": op})
        elif kind == "CallExpr" and parent_kind in STATEMENT_PARENTS:
            name = callee_name(node)
            b, e = rng.get("begin", {}), rng.get("end", {})
            if name and DROPPED_CALL.match(name) and "offset" in b and "offset" in e:
                self.points.append({"kind": kind, "offset": b["offset"],
                                    "length": e["offset"] + e.get("tokLen", 1) - b["offset"], "value": name})


def callee_name(call):
    stack = list(call.get("inner", [])[:1])
    while stack:
        n = stack.pop()
        if n.get("kind") == "DeclRefExpr":
            return n.get("referencedDecl", {}).get("name")
        stack.extend(n.get("inner", []) or [])
    return None


def literal_variants(text, value, kind, qual_type):
    """The replacement texts of a literal: one step up and down, zero, doubled."""
    if kind == "IntegerLiteral":
        m = re.match(r"^(0[xX][0-9a-fA-F']+|[0-9']+)([uUlL]*)$", text)
        if not m:
            return []
        suffix = m.group(2)
        v = int(value)
        out = [v + 1, v - 1, 0, 2 * v]
        unsigned = "unsigned" in qual_type or "u" in suffix.lower()
        texts = []
        for n in out:
            if n == v or (unsigned and n < 0):
                continue
            texts.append(("%d%s" % (n, suffix)) if n >= 0 else "(%d%s)" % (n, suffix))
        return sorted(set(texts), key=texts.index)
    m = re.match(r"^([0-9.eE+\-']+)([fFlL]?)$", text)
    if not m:
        return []
    suffix = m.group(2)
    v = float(value)
    texts = []
    for n in (v + 1.0, v - 1.0, 0.0, 2.0 * v):
        if n == v:
            continue
        r = repr(n)
        if "." not in r and "e" not in r and "inf" not in r and "nan" not in r:
            r += ".0"
        texts.append(("%s%s" % (r, suffix)) if n >= 0 else "(%s%s)" % (r, suffix))
    return sorted(set(texts), key=texts.index)


def points_of(build, path):
    """Every mutant of one source file: (offset, length, original, replacement, description)."""
    with open(os.path.join(ROOT, path), "rb") as f:
        data = f.read()
    walker = Walker(os.path.join(ROOT, path), data)
    walker.walk(ast_of(build, path))
    mutants = []
    seen = set()
    for p in walker.points:
        start, length = p["offset"], p["length"]
        original = data[start:start + length].decode("latin-1")
        line = data.count(b"\n", 0, start) + 1
        if p["kind"] in ("IntegerLiteral", "FloatingLiteral"):
            for new in literal_variants(original, p["value"], p["kind"], p.get("type", "")):
                mutants.append((start, length, original, new, "%s -> %s" % (original, new), line))
        elif p["kind"] == "BinaryOperator":
            if original != p["value"]:
                continue
            new = SWAPPED_OPERATORS[original]
            mutants.append((start, length, original, new, "%s -> %s" % (original, new), line))
        else:
            mutants.append((start, length, original, "(void)0", "drop %s(...)" % p["value"], line))
    unique = []
    for m in mutants:
        key = (m[0], m[3])
        if key not in seen:
            seen.add(key)
            unique.append({"file": path, "offset": m[0], "length": m[1], "original": m[2],
                           "replacement": m[3], "mutant": m[4], "line": m[5]})
    return unique


def cached_points_of(build, path):
    """points_of, kept in build/mutant-points/ under the hash of the file's
    text, so that a run started again does not parse every file anew."""
    import hashlib
    with open(os.path.join(ROOT, path), "rb") as f:
        digest = hashlib.sha1(f.read()).hexdigest()
    cache = os.path.join(build, "mutant-points", path.replace("/", "_") + "." + digest + ".json")
    if os.path.exists(cache):
        with open(cache) as f:
            return json.load(f)
    points = points_of(build, path)
    os.makedirs(os.path.dirname(cache), exist_ok=True)
    with open(cache, "w") as f:
        json.dump(points, f)
    return points


def sources_in(folders):
    out = []
    for folder in folders:
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            for n in sorted(names):
                if n.endswith(".cpp"):
                    out.append(os.path.relpath(os.path.join(base, n), ROOT))
    return sorted(out)


# ---------------------------------------------------------------------------
# Running

class Restorer:
    """Puts the file under test back on every way out."""

    def __init__(self):
        self.path = None
        self.data = None

    def apply(self, mutant):
        path = os.path.join(ROOT, mutant["file"])
        with open(path, "rb") as f:
            self.data = f.read()
        self.path = path
        start, length = mutant["offset"], mutant["length"]
        if self.data[start:start + length].decode("latin-1") != mutant["original"]:
            raise RuntimeError("%s changed since its points were read" % mutant["file"])
        changed = self.data[:start] + mutant["replacement"].encode("latin-1") + self.data[start + length:]
        with open(path, "wb") as f:
            f.write(changed)

    def restore(self):
        if self.path is not None:
            with open(self.path, "wb") as f:
                f.write(self.data)
            self.path = None


def prepare_build(build, jobs):
    subprocess.check_call([os.path.join(ROOT, "tools", "install_deps.sh"), "clang"])
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        # Ninja rebuilds one file with less bookkeeping than make, and lld
        # links a test binary in a fraction of the time of ld.bfd; -O1 without
        # -g keeps the objects small. Both are used only where installed.
        cmd = ["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Debug",
               "-DCMAKE_CXX_FLAGS_DEBUG=-O1", "-DQUELVARIS_BENCH=OFF", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"]
        if shutil.which("ninja"):
            cmd += ["-G", "Ninja"]
        if shutil.which("ld.lld"):
            cmd += ["-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld"]
        subprocess.check_call(cmd)
    subprocess.check_call(["cmake", "--build", build, "-j%d" % jobs])


def build_ok(build, jobs, targets=None):
    cmd = ["cmake", "--build", build, "-j%d" % jobs]
    if targets:
        cmd += ["--target"] + list(targets)
    return run(cmd).returncode == 0


_NINJA_TARGETS = {}


def object_target(build, path):
    """The build's name of the object file of a source (Ninja only), so that
    a mutant is compiled, and found not to build, before anything is linked."""
    if not os.path.exists(os.path.join(build, "build.ninja")):
        return None
    if build not in _NINJA_TARGETS:
        out = run(["ninja", "-C", build, "-t", "targets", "all"])
        _NINJA_TARGETS[build] = [line.split(":")[0] for line in out.stdout.splitlines()]
    # src/world/items.cpp is built as src/CMakeFiles/game.dir/world/items.cpp.o:
    # the longest tail of the path that names one object.
    parts = path.split("/")
    for k in range(len(parts)):
        tail = "/" + "/".join(parts[k:]) + ".o"
        found = [n for n in _NINJA_TARGETS[build] if ("/" + n).endswith(tail)]
        if len(found) == 1:
            return found[0]
        if len(found) > 1:
            return None
    return None


def failed_tests(build, jobs, select, timeout):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    cmd = ["ctest", "--test-dir", build, "-j%d" % jobs, "--timeout", str(timeout), "--stop-on-failure"] + select
    out = subprocess.run(cmd, text=True, capture_output=True, env=env)
    failed = []
    in_list = False
    for line in out.stdout.splitlines():
        if line.startswith("The following tests FAILED"):
            in_list = True
            continue
        if in_list:
            m = re.match(r"\s*\d+ - (\S+)", line)
            if m:
                failed.append(m.group(1))
    if out.returncode != 0 and not failed:
        failed.append("(ctest failed: %s)" % out.stdout.strip().splitlines()[-1:] if out.stdout else "ctest failed")
    return failed


# Which test binaries to try first for a file: the shell's for the files and
# screens, the world's and the routines' for the rest.
SHELL_FIRST = ("src/saves/", "src/state/", "src/screens/", "src/shell/")


REPLAY_FILTER = "*ReplayTest.*"


class TestBinaries:
    """The test binaries that link the game library, each run as one process.

    On the tree as it is, every binary is built and run once: the tests that
    already fail there are left out of every later run (they would 'kill'
    every mutant), and each binary's time sets its time limit (a mutant that
    makes a binary run far longer than that is counted as killed by it, as a
    hang). With Ninja a binary is linked only when it is about to run, so a
    mutant that the first binary kills costs one link, not seven."""

    def __init__(self, build, jobs, timeout):
        self.build, self.jobs, self.timeout = build, jobs, timeout
        self.env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        self.lazy = os.path.exists(os.path.join(build, "build.ninja"))
        self.binaries = []
        for folder in sorted(os.listdir(os.path.join(build, "tests"))):
            d = os.path.join(build, "tests", folder)
            if not os.path.isdir(d):
                continue
            for n in sorted(os.listdir(d)):
                f = os.path.join(d, n)
                if n.startswith("test_") and os.path.isfile(f) and os.access(f, os.X_OK) and self.links_game(n):
                    self.binaries.append(f)
        self.broken = {}      # binary -> tests failing on the unchanged tree
        self.seconds = {}     # binary -> (focused run, replays) on the unchanged tree

    def links_game(self, name):
        if not self.lazy:
            return True
        out = run(["ninja", "-C", self.build, "-t", "commands", name])
        link = out.stdout.strip().splitlines()[-1:] or [""]
        return "libgame.a" in link[0]

    def gtest(self, binary, positive, extra_negative, timeout):
        """One binary's tests, split into --jobs shards run side by side (a
        test binary runs on one core; the shards of one binary share nothing
        but the files they only read)."""
        negative = extra_negative + self.broken.get(binary, [])
        flt = positive + ("-" + ":".join(negative) if negative else "")
        started = time.time()
        shards = max(1, min(self.jobs, positive.count(":") + 1 if positive != "*" and "*" not in positive
                              else self.jobs))
        procs = []
        for i in range(shards):
            env = dict(self.env, GTEST_TOTAL_SHARDS=str(shards), GTEST_SHARD_INDEX=str(i))
            procs.append(subprocess.Popen([binary, "--gtest_filter=" + flt, "--gtest_brief=1"] +
                                          (["--gtest_fail_fast"] if timeout else []),
                                          cwd=os.path.dirname(binary), text=True, env=env,
                                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL))
        code, failed = 0, set()
        try:
            for p in procs:
                left = None if timeout is None else max(1, timeout - (time.time() - started))
                out, _ = p.communicate(timeout=left)
                failed.update(re.findall(r"^\[  FAILED  \] (\S+\.\S+)", out, re.M))
                code = code or p.returncode
        finally:
            for p in procs:
                if p.poll() is None:
                    p.kill()
                    p.wait()
        return code, sorted(failed), time.time() - started

    def baseline(self):
        for b in self.binaries:
            code, failed, focused = self.gtest(b, "*", [REPLAY_FILTER], None)
            code2, failed2, replays = self.gtest(b, REPLAY_FILTER, [], None)
            self.broken[b] = failed + failed2
            self.seconds[b] = (focused, replays)
            if (code != 0 and not failed) or (code2 != 0 and not failed2):
                raise RuntimeError("%s fails on the unchanged tree without naming a test" % b)
            print("baseline %s: %.0f s focused, %.0f s replays, %d tests left out as failing already%s" % (
                os.path.basename(b), focused, replays, len(self.broken[b]),
                (": " + ", ".join(self.broken[b])) if self.broken[b] else ""), flush=True)

    def limit(self, b, which):
        return min(self.timeout, 3 * self.seconds.get(b, (self.timeout, self.timeout))[which] + 30)

    def ensure(self, b):
        return not self.lazy or build_ok(self.build, self.jobs, [os.path.basename(b)])

    def chosen_filter(self, b, chosen, replays):
        """The gtest filter of a binary's chosen tests (the replays or the
        others), "" where it has none, "*" where they are all or too many to name."""
        if chosen is None:
            return "*"
        names = [t for t in chosen.get(os.path.basename(b), [])
                 if bool(re.search(r"ReplayTest\.", t)) == replays and t not in self.broken.get(b, [])]
        text = ":".join(names)
        return text if len(text) < 100000 else "*"

    def focused(self, path, chosen=None):
        """The focused tests binary by binary, stopping at the first failing
        test; with coverage (chosen: {binary: tests}), only the tests chosen."""
        first = "/shell/" if path.startswith(SHELL_FIRST) else "/world/"
        # The allocation count runs whole frames of the game: slow, and seldom the first to notice.
        order = sorted(self.binaries, key=lambda b: ("allocation" in b, first not in b and "/enemies/" not in b, b))
        for b in order:
            flt = self.chosen_filter(b, chosen, False)
            if not flt:
                continue
            if not self.ensure(b):
                return None
            try:
                code, failed, _ = self.gtest(b, flt, [REPLAY_FILTER], self.limit(b, 0))
            except subprocess.TimeoutExpired:
                return ["(%s timed out)" % os.path.basename(b)]
            if code != 0:
                return failed or ["(%s exited with %d)" % (os.path.basename(b), code)]
        return []

    def targets(self):
        return [os.path.basename(b) for b in self.binaries]

    def soak(self):
        """The random-input soak, the last of the long runs (a program of its own, run through ctest)."""
        if self.lazy and not build_ok(self.build, self.jobs, ["random_input_soak"]):
            return None
        return failed_tests(self.build, self.jobs, ["-R", "RandomInputSoak"], self.timeout)

    def replays(self, chosen=None):
        for b in self.binaries:
            flt = self.chosen_filter(b, chosen, True)
            if not flt:
                continue
            if not self.ensure(b):
                return None
            try:
                code, failed, _ = self.gtest(b, REPLAY_FILTER if flt == "*" else flt, [], self.limit(b, 1))
            except subprocess.TimeoutExpired:
                return ["(%s timed out)" % os.path.basename(b)]
            if code != 0:
                return failed or ["(%s exited with %d)" % (os.path.basename(b), code)]
        return []


class ConstexprBodies(Walker):
    """The byte ranges of a file's constexpr function bodies: a mutant there
    may act at compile time, where no run of a test sees it enter."""

    def __init__(self, target, data):
        super().__init__(target, data)
        self.ranges = []

    def consider(self, node, kind, parent_kind):
        if kind in ("FunctionDecl", "CXXMethodDecl") and node.get("constexpr"):
            rng = node.get("range", {})
            b, e = rng.get("begin", {}), rng.get("end", {})
            if "offset" in b and "offset" in e:
                self.ranges.append((b["offset"], e["offset"]))


class Coverage:
    """Which tests enter the code of a line, read off a build of its own.

    The coverage build (build-mutants-cov/) compiles the game and the tests
    with -finstrument-functions and links tools/mutants/function_coverage.cpp,
    which writes the functions a process entered. Every focused test and
    replay is run once, alone in its process, on the unchanged tree. A line's
    tests are then those that entered a function holding machine code of that
    line (the line tables of -g1 say which, inlined copies included). Where no
    function holds code of the line (a constant table, a value folded into its
    uses, a static initializer) or the line lies in a constexpr function, the
    answer is "unknown" and every test is run, as without coverage."""

    def __init__(self, build, jobs, flags_build):
        self.build, self.jobs, self.flags_build = build, jobs, flags_build
        self.lines = {}       # binary name -> {(file, line): set of function addresses}
        self.entered = {}     # binary name -> {test name: set of function addresses}
        self.static_init = {} # binary name -> addresses of static initializers
        self.constexpr = {}   # file -> constexpr body ranges

    def prepare(self):
        hook = os.path.join(self.build, "function_coverage.o")
        source = os.path.join(HERE, "function_coverage.cpp")
        os.makedirs(self.build, exist_ok=True)
        # Compiled only when missing or older than its source: the build's
        # links name it, and a run started again reuses the coverage map.
        if not os.path.exists(hook) or os.path.getmtime(hook) < os.path.getmtime(source):
            subprocess.check_call(["g++", "-std=c++20", "-O2", "-c", source, "-o", hook])
        if not os.path.exists(os.path.join(self.build, "CMakeCache.txt")):
            cmd = ["cmake", "-S", ROOT, "-B", self.build, "-DCMAKE_BUILD_TYPE=Debug",
                   "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1",
                   "-DCMAKE_CXX_FLAGS=-finstrument-functions -finstrument-functions-exclude-file-list=/usr/,/_deps/",
                   "-DQUELVARIS_BENCH=OFF", "-DCMAKE_EXE_LINKER_FLAGS=%s%s" % (
                       "-fuse-ld=lld " if shutil.which("ld.lld") else "", hook)]
            if shutil.which("ninja"):
                cmd += ["-G", "Ninja"]
            subprocess.check_call(cmd)
        subprocess.check_call(["cmake", "--build", self.build, "-j%d" % self.jobs])
        binaries = TestBinaries(self.build, self.jobs, None).binaries
        # The map is kept under the hash of the built binaries, so a run
        # started again on the same tree reads it at once.
        import hashlib
        digest = hashlib.sha1()
        for b in binaries:
            st = os.stat(b)
            digest.update(("%s %d %d" % (b, st.st_size, st.st_mtime_ns)).encode())
        cache = os.path.join(self.build, "coverage-%s.json" % digest.hexdigest()[:16])
        if os.path.exists(cache):
            with open(cache) as f:
                data = json.load(f)
        else:
            data = {os.path.basename(b): self.collect(b) for b in binaries}
            with open(cache, "w") as f:
                json.dump(data, f)
        for name, d in data.items():
            self.entered[name] = {t: set(a) for t, a in d["entered"].items()}
            self.static_init[name] = set(d["static_init"])
            self.lines[name] = {}
            for key, fns in d["lines"].items():
                path, line = key.rsplit(":", 1)
                self.lines[name][(path, int(line))] = set(fns)

    def collect(self, binary):
        name = os.path.basename(binary)
        out = subprocess.run([binary, "--gtest_list_tests"], cwd=os.path.dirname(binary), text=True,
                             capture_output=True, env=dict(os.environ, SDL_VIDEODRIVER="dummy",
                                                           SDL_AUDIODRIVER="dummy")).stdout
        tests, suite = [], None
        for line in out.splitlines():
            if not line.strip() or line.startswith("Running main"):
                continue
            if not line.startswith(" "):
                suite = line.split("#")[0].strip()
            else:
                tests.append(suite + line.split("#")[0].strip())
        folder = os.path.join(self.build, "coverage", name)
        os.makedirs(folder, exist_ok=True)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")

        def one(i):
            path = os.path.join(folder, "%d.txt" % i)
            subprocess.run([binary, "--gtest_filter=" + tests[i], "--gtest_brief=1"], cwd=os.path.dirname(binary),
                           env=dict(env, MUTANT_COVERAGE_OUT=path), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            try:
                with open(path) as f:
                    return [int(x, 16) for x in f.read().split()]
            except OSError:
                return None

        from concurrent.futures import ThreadPoolExecutor
        started = time.time()
        with ThreadPoolExecutor(self.jobs) as pool:
            found = list(pool.map(one, range(len(tests))))
        entered = {}
        for t, a in zip(tests, found):
            # A test whose process wrote nothing (it crashed, or ended by _exit)
            # enters "everything": it is run for every mutant.
            entered[t] = a if a is not None else [-1]
        print("coverage %s: %d tests in %.0f s" % (name, len(tests), time.time() - started), flush=True)
        # Function ranges from the symbol table, line rows from the line tables.
        ranges, static_init = [], []
        for line in run(["nm", "-S", "--defined-only", binary]).stdout.splitlines():
            w = line.split()
            if len(w) == 4 and w[2] in "tTwW" and int(w[1], 16) > 0:
                start = int(w[0], 16)
                ranges.append((start, start + int(w[1], 16)))
                if "_GLOBAL__sub_I" in w[3] or "__static_initialization" in w[3]:
                    static_init.append(start)
        ranges.sort()
        starts = [r[0] for r in ranges]
        import bisect
        lines = {}
        current = None
        sources = {}
        for rel in sources_in(["src"]):
            n = os.path.basename(rel)
            sources[n] = None if n in sources else rel
        dump = subprocess.run(["objdump", "--dwarf=decodedline", binary], text=True, capture_output=True).stdout
        for row in dump.splitlines():
            if row.endswith(":") or row.endswith(":[++]"):
                path = row[:-5] if row.endswith(":[++]") else row[:-1]
                if path.startswith("CU: "):
                    path = path[4:]
                if os.path.isabs(path):
                    rel = os.path.relpath(os.path.realpath(path), ROOT)
                    current = rel if rel.startswith("src/") else None
                else:
                    # A unit's own source is named without its folder: the one
                    # source of the game of that name (none where two share it).
                    current = sources.get(os.path.basename(path))
                continue
            if current is None:
                continue
            w = row.split()
            if len(w) < 3 or not w[1].isdigit() or not w[2].startswith("0x"):
                continue
            addr = int(w[2], 16)
            k = bisect.bisect_right(starts, addr) - 1
            if k >= 0 and addr < ranges[k][1]:
                lines.setdefault("%s:%s" % (current, w[1]), set()).add(ranges[k][0])
        return {"entered": entered, "static_init": static_init,
                "lines": {k: sorted(v) for k, v in lines.items()}}

    def in_constexpr(self, path, offset):
        if path not in self.constexpr:
            with open(os.path.join(ROOT, path), "rb") as f:
                data = f.read()
            w = ConstexprBodies(os.path.join(ROOT, path), data)
            try:
                w.walk(ast_of(self.flags_build, path))
            except RuntimeError:
                w.ranges = [(0, len(data))]
            self.constexpr[path] = w.ranges
        return any(b <= offset <= e for b, e in self.constexpr[path])

    def tests_for(self, mutant):
        """{binary name: tests that enter the mutant's line}, or None where unknown."""
        if self.in_constexpr(mutant["file"], mutant["offset"]):
            return None
        key = (mutant["file"], mutant["line"])
        chosen, known = {}, False
        for name, lines in self.lines.items():
            fns = lines.get(key)
            if not fns:
                continue
            if fns & self.static_init[name]:
                return None
            known = True
            chosen[name] = sorted(t for t, a in self.entered[name].items() if (fns & a) or -1 in a)
        return chosen if known else None


def write_table(path, results, started):
    counts = {}
    for r in results:
        counts[r["result"]] = counts.get(r["result"], 0) + 1
    live = [r for r in results if r["result"] not in ("did not build", "source changed")]
    killed = counts.get("killed", 0)
    lines = ["# Mutation run", "",
             "%d mutants (%.0f minutes in the last sitting): %s." % (len(results), (time.time() - started) / 60,
                                                 ", ".join("%d %s" % (v, k) for k, v in sorted(counts.items()))),
             "",
             "Killed by focused tests: %d of %d that built (%.0f %%)." % (
                 killed, len(live), 100.0 * killed / len(live) if live else 0.0),
             "",
             "| file:line | mutant | result | killed by |", "|---|---|---|---|"]
    for r in results:
        lines.append("| %s:%d | `%s` | %s | %s |" % (r["file"], r["line"], r["mutant"].replace("|", "\\|"),
                                                   r["result"], ", ".join(r.get("by", [])[:3])))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def command_points(args):
    for path in args.files:
        for m in points_of(args.build, path):
            print(json.dumps(m))


def command_run(args):
    build = os.path.abspath(args.build)
    prepare_build(build, args.jobs)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    pool = []
    for path in [] if args.again else args.files or sources_in(args.folders):
        try:
            pool.extend(cached_points_of(build, path))
        except RuntimeError as e:
            print("skipped: %s" % e, file=sys.stderr)
    sample = args.sample if args.sample is not None else (len(pool) if args.files else 400)
    mutants = random.Random(args.seed).sample(pool, min(sample, len(pool)))
    if not args.shuffled:
        mutants.sort(key=lambda m: (m["file"], m["offset"]))
    if args.again:
        # The mutants an earlier run let through, tried again on the tests of now.
        with open(args.again) as f:
            earlier = [json.loads(line) for line in f]
        mutants = [m for m in earlier if m["result"] in ("survived", "only by replays")]
        for m in mutants:
            for k in ("result", "by"):
                m.pop(k, None)

    # Results so far, one JSON line a mutant, so that a run cut short goes on
    # where it stopped when it is started again with the same choice.
    log = os.path.splitext(args.out)[0] + ".jsonl"
    results = []
    done = set()
    if os.path.exists(log):
        with open(log) as f:
            for line in f:
                r = json.loads(line)
                results.append(r)
                done.add((r["file"], r["offset"], r["replacement"]))
    todo = [m for m in mutants if (m["file"], m["offset"], m["replacement"]) not in done]
    print("%d mutants, %d done before, %d to run" % (len(mutants), len(mutants) - len(todo), len(todo)), flush=True)

    binaries = None
    if args.binaries and todo:
        binaries = TestBinaries(build, args.jobs, args.timeout)
        binaries.baseline()
    coverage = None
    if args.covered and todo:
        coverage = Coverage(os.path.abspath(args.covered_build), args.jobs, build)
        coverage.prepare()

    restorer = Restorer()

    def stop(signum, frame):
        restorer.restore()
        sys.exit(130)

    signal.signal(signal.SIGINT, stop)
    signal.signal(signal.SIGTERM, stop)
    started = time.time()
    try:
        for i, m in enumerate(todo):
            result = dict(m)
            try:
                restorer.apply(m)
            except RuntimeError:
                # The file was edited since the run began: its points no longer hold.
                result["result"] = "source changed"
                results.append(result)
                continue
            mutant_started = time.time()
            obj = object_target(build, m["file"]) if binaries else None
            if not build_ok(build, args.jobs, [obj] if obj else (None if not binaries else binaries.targets())):
                result["result"] = "did not build"
            else:
                chosen = coverage.tests_for(m) if coverage else None
                if coverage:
                    result["chosen"] = "all" if chosen is None else sum(len(v) for v in chosen.values())
                if binaries:
                    by = binaries.focused(m["file"], chosen)
                else:
                    by = failed_tests(build, args.jobs, ["-E", args.replays], args.timeout)
                if by is None:
                    result["result"] = "did not build"
                elif by:
                    result.update(result="killed", by=by)
                else:
                    if binaries:
                        by = binaries.replays(chosen)
                        if by == [] and args.replays != DEFAULT_REPLAYS:
                            by = failed_tests(build, args.jobs, ["-R", args.replays], args.timeout)
                        elif by == []:
                            by = binaries.soak()
                    else:
                        by = failed_tests(build, args.jobs, ["-R", args.replays], args.timeout)
                    if by is None:
                        result["result"] = "did not build"
                    else:
                        result.update(result="only by replays" if by else "survived", by=by)
            result["seconds"] = round(time.time() - mutant_started)
            restorer.restore()
            results.append(result)
            with open(log, "a") as f:
                f.write(json.dumps(result) + "\n")
            print("%d/%d %s:%d %s: %s %s" % (i + 1, len(todo), m["file"], m["line"], m["mutant"],
                                           result["result"], ",".join(result.get("by", [])[:2])), flush=True)
            write_table(args.out, results, started)
    finally:
        restorer.restore()
    # The tree as it was, built again so that the next run starts from it.
    build_ok(build, args.jobs)
    write_table(args.out, results, started)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build-mutants"),
                        help="build folder (Debug -O1, no sanitizers; made if missing)")
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("points", help="list the mutants of source files as JSON lines")
    p.add_argument("files", nargs="+")
    r = sub.add_parser("run", help="apply, build and test mutants one at a time")
    r.add_argument("--files", nargs="*", default=[])
    r.add_argument("--sample", type=int, default=None,
                   help="how many mutants to draw (default: all of --files, or 400 across --folders)")
    r.add_argument("--seed", type=int, default=1)
    r.add_argument("--folders", nargs="*", default=DEFAULT_FOLDERS)
    r.add_argument("--shuffled", action="store_true",
                   help="run the sample in the order it is drawn, so that a run cut short spreads across the files")
    r.add_argument("--again", metavar="LOG",
                   help="instead of a sample, the mutants that survived or fell only to replays in an earlier .jsonl")
    r.add_argument("--binaries", action="store_true",
                   help="run the focused tests binary by binary, each in one process, instead of one ctest "
                        "test at a time (much faster; the layering checks are left out)")
    r.add_argument("--covered", action="store_true",
                   help="with --binaries: run for each mutant only the tests that enter its line, as a coverage "
                        "build says (see the Coverage class); every test where that is unknown")
    r.add_argument("--covered-build", default=os.path.join(ROOT, "build-mutants-cov"),
                   help="the coverage build's folder (made if missing)")
    r.add_argument("--replays", default=DEFAULT_REPLAYS, help="ctest regex of the long replays")
    r.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    r.add_argument("--timeout", type=int, default=300)
    r.add_argument("--out", default=os.path.join(ROOT, "build-mutants", "mutants.md"))
    args = parser.parse_args()
    if args.command == "points":
        command_points(args)
    else:
        command_run(args)


if __name__ == "__main__":
    main()
