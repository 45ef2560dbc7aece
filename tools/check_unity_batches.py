#!/usr/bin/env python3
"""Finds sources that would break each other when compiled in one unity batch.

The unity build compiles the sources of one family (cmake/UnityGroups.cmake: a folder of one
target) in batches, one after the other in one translation unit. Which sources meet in a batch
moves as files come and go, so every two sources of a family must be able to meet:

- a file-local name (a helper in an anonymous namespace, a `static` function or variable, a
  namespace-scope constant, a type, alias or test defined in a .cpp) that another source of the
  family also declares in the same namespace: the two meet as a redefinition or an ambiguous
  overload;
- a `using namespace` at namespace scope, which reaches every later source of the batch: it is a
  fault unless every other source of the family says the same.

Usage: check_unity_batches.py [--root DIR] MANIFEST   (lines "family<TAB>source", from CMake)
       check_unity_batches.py [--root DIR] --family NAME SOURCE...
The headers under DIR (default: here) tell which names each namespace holds.
Exit status 0 when no two sources can clash, 1 with one line a clash otherwise, 2 on bad input.
"""

import os
import re
import sys
from collections import defaultdict

TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|::|->|[{}()\[\];=,<>*&~:.]|\S")
# gtest and gmock macros that define a class named after their arguments.
TEST_MACROS = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P"}
MATCHER_MACROS = re.compile(r"MATCHER(_P\d*)?$")
CLASS_KEYS = {"class", "struct", "union", "enum"}
SPECIFIERS = {"static", "inline", "constexpr", "const", "extern", "thread_local", "constinit", "consteval"}


def strip_code(text):
    """The text with comments, literals and preprocessor lines blanked (line breaks kept)."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A directive, with its continuation lines.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    i += 1
                    out.append("\n")
                i += 1
            continue
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
            continue
        m = re.compile(r'(?:u8|[uUL])?R"([^(\s]*)\(').match(text, i)
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + m.group(1) + '"'
            end = text.find(close, m.end())
            end = n if end < 0 else end + len(close)
            out.append(' "" ' + "\n" * text.count("\n", i, end))
            i = end
            continue
        if c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():
                out.append(" ")  # a digit separator (1'000)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(' "" ' if c == '"' else " 0 ")
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def tokens_of(text):
    toks = []
    for line_no, line in enumerate(strip_code(text).split("\n"), 1):
        for m in TOKEN.finditer(line):
            toks.append((m.group(0), line_no))
    return toks


class Source:
    def __init__(self, path):
        self.path = path
        self.identifiers = set()  # every identifier the source uses
        self.names = []       # (scope, name, kind, detail, line)
        self.directives = []  # (scope, target, line)


def skip_balanced(toks, i, open_tok, close_tok):
    """From toks[i] == open_tok to just past its matching close_tok."""
    depth = 0
    while i < len(toks):
        t = toks[i][0]
        if t == open_tok:
            depth += 1
        elif t == close_tok:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_template_header(toks, i):
    """From `template` to past its parameter list."""
    i += 1
    if i >= len(toks) or toks[i][0] != "<":
        return i
    depth = 0
    while i < len(toks):
        t = toks[i][0]
        if t in ("(", "["):
            i = skip_balanced(toks, i, t, ")" if t == "(" else "]")
            continue
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def is_ident(t):
    return re.match(r"[A-Za-z_]\w*$", t) is not None


def top_level(decl):
    """The declaration's tokens outside parentheses and brackets (each opening one kept)."""
    depth = 0
    for t, _ in decl:
        if t in "([":
            if depth == 0:
                yield t
            depth += 1
        elif t in ")]":
            depth -= 1
        elif depth == 0:
            yield t


def declared_name(decl):
    """The unqualified name a plain declaration introduces, or None (qualified, operator, ...)."""
    depth = 0
    stop = len(decl)
    for k, (t, _) in enumerate(decl):
        if t in "([":
            if depth == 0 and t == "(":
                stop = k
                break
            depth += 1
        elif t in ")]":
            depth -= 1
        elif depth == 0 and t in ("=", "{"):
            stop = k
            break
    head = [t for t, _ in decl[:stop]]
    while head and head[-1] == "]":  # an array's bound
        k = len(head) - 1
        while k >= 0 and head[k] != "[":
            k -= 1
        head = head[:k]
    if not head or not is_ident(head[-1]) or "operator" in head:
        return None
    if len(head) >= 2 and head[-2] == "::":
        return None  # a member of something declared elsewhere
    return head[-1]


def parse(path, text, every_name=False):
    """A source's file-local names and directives; with every_name, every namespace-scope name
    (for a header: what a `using namespace` of its namespace brings in)."""
    src = Source(path)
    toks = tokens_of(text)
    n = len(toks)
    src.identifiers = {t for t, _ in toks if is_ident(t)}

    def add(scope, name, kind, detail, line):
        src.names.append((scope, name, kind, detail, line))

    def body(i, scope, anon):
        """Declarations at namespace scope until the matching `}`; returns the index past it."""
        while i < n and toks[i][0] != "}":
            i = declaration(i, scope, anon)
        return i + 1

    def declaration(i, scope, anon):
        t, line = toks[i]
        if t == ";":
            return i + 1
        if t == "namespace" or (t == "inline" and i + 1 < n and toks[i + 1][0] == "namespace"):
            if t == "inline":
                i += 1
            j = i + 1
            parts = []
            while j < n and toks[j][0] not in ("{", "="):
                if is_ident(toks[j][0]) and toks[j][0] != "inline":
                    parts.append(toks[j][0])
                j += 1
            if j < n and toks[j][0] == "=":
                k = j + 1
                target = []
                while k < n and toks[k][0] != ";":
                    target.append(toks[k][0])
                    k += 1
                add(scope, parts[0] if parts else "?", "namespace alias", "".join(target), line)
                return k + 1
            inner = scope + tuple(parts)  # an anonymous one adds nothing: its names show outside it
            for k in range(len(parts)):
                add(scope + tuple(parts[:k]), parts[k], "namespace", "", line)
            return body(j + 1, inner, anon or not parts)
        if t == "extern" and i + 2 < n and toks[i + 1][0] == '""' and toks[i + 2][0] == "{":
            return body(i + 3, scope, anon)
        if t == "using":
            j = i + 1
            words = []
            while j < n and toks[j][0] != ";":
                words.append(toks[j][0])
                j += 1
            if words and words[0] == "namespace":
                src.directives.append((scope, "".join(words[1:]), line))
            elif "=" in words:
                add(scope, words[0], "alias", "".join(words[words.index("=") + 1:]), line)
            elif words and is_ident(words[-1]):
                add(scope, words[-1], "using declaration", "".join(words), line)
            return j + 1
        if t == "static_assert":
            j = skip_balanced(toks, i + 1, "(", ")")
            return j + 1 if j < n and toks[j][0] == ";" else j
        templated = False
        while i < n and toks[i][0] == "template":
            templated = True
            i = skip_template_header(toks, i)
        if i >= n:
            return i
        # Gather the declaration up to its end or its body.
        j = i
        decl = []
        while j < n and toks[j][0] not in (";", "{", "}"):
            if toks[j][0] in "([":
                k = skip_balanced(toks, j, toks[j][0], ")" if toks[j][0] == "(" else "]")
                decl.extend(toks[j:k])
                j = k
                continue
            decl.append(toks[j])
            j += 1
        if not decl:
            if j < n and toks[j][0] == "{":
                return skip_balanced(toks, j, "{", "}")
            return j + 1 if j < n and toks[j][0] == ";" else j
        words = [w for w, _ in decl]
        line = decl[0][1]
        ends_with_body = j < n and toks[j][0] == "{"
        after = skip_balanced(toks, j, "{", "}") if ends_with_body else j
        top = [w for w in top_level(decl)]
        function_body = ends_with_body and "(" in top and "=" not in top
        if ends_with_body and not function_body:
            # `} name;` after a class body, or the rest of a brace-initialised variable
            while after < n and toks[after][0] not in (";", "}"):
                if toks[after][0] == "{":
                    after = skip_balanced(toks, after, "{", "}")
                else:
                    after += 1
            if after < n and toks[after][0] == ";":
                after += 1
        elif not ends_with_body and j < n and toks[j][0] == ";":
            after = j + 1

        first = words[0]
        # A class, struct, union or enum with a body.
        key_at = next((k for k, w in enumerate(words) if w in CLASS_KEYS), None)
        if key_at is not None and ends_with_body and "(" not in words[:key_at] and "=" not in words:
            k = key_at + 1
            while k < len(words) and (words[k] in ("class", "struct") or words[k] in ("[", "]", "alignas")):
                k += 1
            if k < len(words) and is_ident(words[k]) and (k + 1 >= len(words) or words[k + 1] != "::"):
                add(scope, words[k], "type", "", line)
            return after
        if key_at == 0 and not ends_with_body:
            if every_name and len(words) >= 2 and is_ident(words[-1]):
                add(scope, words[-1], "type", "", line)
            return after  # a forward declaration
        # gtest's tests and gmock's matchers.
        if first in TEST_MACROS and len(words) > 1 and words[1] == "(":
            args = [w for w in words[2:words.index(")")] if is_ident(w)]
            if len(args) >= 2:
                add(scope, f"{args[0]}.{args[1]}", "test", "", line)
            return after
        if MATCHER_MACROS.match(first) and len(words) > 2:
            add(scope, words[2] + "Matcher", "matcher", "", line)
            return after
        if re.match(r"[A-Z][A-Z0-9_]+$", first) and len(words) > 1 and words[1] == "(":
            return after  # some other macro at namespace scope (BENCHMARK, ...)
        name = declared_name(decl)
        if name is None:
            return after
        paren = "(" in words and words.index("(") == words.index(name) + 1 if name in words else False
        equals_or_brace = not paren
        specifiers = set(words[:words.index(name)]) & SPECIFIERS
        is_function = paren and (ends_with_body or "=" not in words)
        local = anon or "static" in specifiers
        if not local and not is_function and specifiers & {"const", "constexpr"} and not specifiers & {"extern", "inline"}:
            local = True  # a namespace-scope constant has internal linkage
        if not local and templated and is_function and ends_with_body:
            local = True  # templates defined in two sources never meet at link time
        if not local and not every_name:
            return after
        kind = "function" if is_function else "variable"
        if equals_or_brace or not is_function:
            kind = "variable"
        add(scope, name, kind, "", line)
        return after

    i = 0
    while i < n:
        if toks[i][0] == "}":
            i += 1  # an unbalanced brace from code the stripper misread: go on
            continue
        i = declaration(i, (), False)
    return src


def compatible(a, b):
    """Two declarations of one name that may meet: the same alias or using declaration."""
    if a[2] in ("alias", "namespace alias", "using declaration") and a[2] == b[2]:
        return a[3] == b[3]
    return False


def entity(scope, name, kind, detail):
    """What a declared name stands for: a using declaration stands for what it names."""
    if kind == "using declaration":
        return detail.lstrip(":")
    return "::".join(scope + (name,))


def directive_reaches(scope, target, other, namespace_names):
    """Why a `using namespace target` at `scope` breaks `other` after it, or None.

    The directive's names show as if declared in the innermost namespace around both the
    directive and `target`: a name of `other` declared there, or further out on the way to the
    directive, either meets one of them or is hidden by it."""
    path = namespace_path(target)
    brought = namespace_names.get(path)
    if brought is None:
        return f"nothing tells which names {target} holds"
    common = 0
    while common < min(len(scope), len(path)) and scope[common] == path[common]:
        common += 1
    for s, name, kind, detail, line in other.names:
        if kind == "namespace" or name not in brought or scope[:len(s)] != s or len(s) > common:
            continue
        if brought[name] == {entity(s, name, kind, detail)}:
            continue  # the same thing by another way
        return f"its '{name}' (line {line}) meets {target}::{name}"
    for s, t, line in other.directives:
        if t == target or not (scope[:len(s)] == s or s[:len(scope)] == scope):
            continue
        theirs = namespace_names.get(namespace_path(t))
        if theirs is None:
            continue
        for name in sorted(brought.keys() & theirs.keys() & other.identifiers):
            if brought[name] != theirs[name] and name != path[-1]:
                return f"its '{name}' would name both {target}::{name} and {t}::{name}"
    return None


def header_names(paths):
    """Every namespace-scope name the headers declare, by namespace, with what each stands for."""
    names = defaultdict(lambda: defaultdict(set))
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                src = parse(path, f.read(), every_name=True)
        except OSError:
            continue
        for scope, name, kind, detail, _ in src.names:
            names[scope][name].add(entity(scope, name, kind, detail))
    return names


def namespace_path(target):
    return tuple(p for p in target.split("::") if p)


def check_family(family, sources, namespace_names):
    faults = []
    by_key = defaultdict(list)
    for src in sources:
        seen = set()
        for scope, name, kind, detail, line in src.names:
            if kind == "namespace":
                continue  # namespaces reopen freely
            key = (scope, name)
            if (key, src.path) in seen:
                continue  # overloads within one file compile as they do alone
            seen.add((key, src.path))
            by_key[key].append((src, line, (scope, name, kind, detail)))
    for (scope, name), where in sorted(by_key.items()):
        for a in range(len(where)):
            for b in range(a + 1, len(where)):
                sa, la, da = where[a]
                sb, lb, db = where[b]
                if compatible(da, db):
                    continue
                qualified = "::".join(scope + (name,))
                faults.append(f"{sa.path}:{la}: {da[2]} '{qualified}' is also declared in {sb.path}:{lb} "
                              f"({db[2]}); they may meet in one unity batch of {family}")
    for src in sources:
        for scope, target, line in src.directives:
            for other in sources:
                if other is src or any(t == target and s == scope[:len(s)] for s, t, _ in other.directives):
                    continue  # it says the same itself
                why = directive_reaches(scope, target, other, namespace_names)
                if why:
                    where = "::".join(scope) or "global"
                    faults.append(f"{src.path}:{line}: 'using namespace {target}' at {where} scope reaches "
                                  f"{other.path} when it comes later in a unity batch of {family}: {why}")
    return faults


def main(argv):
    args = argv[1:]
    root = "."
    if len(args) >= 2 and args[0] == "--root":
        root = args[1]
        args = args[2:]
    families = defaultdict(list)
    if len(args) >= 2 and args[0] == "--family":
        families[args[1]] = args[2:]
    elif len(args) == 1:
        try:
            with open(args[0], encoding="utf-8") as f:
                for line in f:
                    line = line.rstrip("\n")
                    if line:
                        family, _, path = line.partition("\t")
                        if not path:
                            print(f"{args[0]}: a line without a tab: {line}", file=sys.stderr)
                            return 2
                        if path not in families[family]:
                            families[family].append(path)
        except OSError as e:
            print(f"{args[0]}: {e.strerror}", file=sys.stderr)
            return 2
    else:
        print("usage: check_unity_batches.py [--root DIR] MANIFEST | [--root DIR] --family NAME SOURCE...",
              file=sys.stderr)
        return 2
    headers = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build")) and d != "node_modules"]
        headers.extend(os.path.join(folder, f) for f in files if f.endswith((".h", ".hpp")))
    namespace_names = header_names(headers)
    faults = []
    for family, paths in sorted(families.items()):
        sources = []
        for path in paths:
            try:
                with open(path, encoding="utf-8") as f:
                    sources.append(parse(os.path.relpath(path, root), f.read()))
            except OSError as e:
                print(f"{path}: {e.strerror}", file=sys.stderr)
                return 2
        faults.extend(check_family(family, sources, namespace_names))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} clash(es): give one of each pair a name of its own, or qualify the "
              "names instead of a namespace-scope 'using namespace'.", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
