#!/usr/bin/env python3
"""The unity batch check on small families: what must be caught, and what must pass."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_unity_batches as check  # noqa: E402

HEADER = """
#pragma once
namespace Engine {
class Scene;
struct Color { int r; };
void Log(const char* text);
}
namespace Tests {
class Scene {};
}
"""

# (what, source a, source b, the fault expected in the report or None)
CASES = [
    ("two anonymous helpers of one name", "namespace { int Helper() { return 1; } }",
     "namespace { int Helper(int x) { return x; } }", "function 'Helper'"),
    ("a static function and an anonymous one", "static void Draw() {}", "namespace { void Draw() {} }",
     "function 'Draw'"),
    ("helpers inside one named namespace", "namespace Game { namespace { void Add() {} } }",
     "namespace Game { static void Add() {} }", "function 'Game::Add'"),
    ("namespace-scope constants", "namespace Game { constexpr float kMargin = 2.0f; }",
     "namespace Game { const float kMargin = 3.0f; }", "variable 'Game::kMargin'"),
    ("types defined in sources", "namespace { struct Row { int a; }; }", "struct Row { double b; };",
     "type 'Row'"),
    ("the same test twice", "TEST(Suite, Case) {}", "namespace { TEST(Suite, Case) {} }", "test 'Suite.Case'"),
    ("a directive that meets a local name", "using namespace Engine;", "namespace { struct Color {}; }",
     "'using namespace Engine' at global scope"),
    ("two directives that meet on a name the second source uses", "using namespace Engine;",
     "using namespace Tests;\nvoid F() { Scene* s = nullptr; (void)s; }", "would name both"),
    ("one helper name in two namespaces", "namespace A { namespace { void Step() {} } }",
     "namespace B { namespace { void Step() {} } }", None),
    ("overloads within one source only", "namespace { void Put(int) {} void Put(double) {} }",
     "namespace { void Take() {} }", None),
    ("names in comments, strings and raw strings", "// static void Draw() {}\nconst char* k = \"void Draw()\";",
     'const char* j = R"(static void Draw() {})";\n/* namespace { void Draw() {} } */', None),
    ("function bodies and members", "namespace { void Outer() { int local = 1; (void)local; } }",
     "struct Holder { static int local; void Outer(); };\nvoid Holder::Outer() {}", None),
    ("the same alias twice", "namespace Game { using Id = int; }", "namespace Game { using Id = int; }", None),
    ("two aliases of one name", "namespace Game { using Id = int; }", "namespace Game { using Id = long; }",
     "alias 'Game::Id'"),
    ("a directive both sources say", "using namespace Engine;\nnamespace { int a; }",
     "using namespace Engine;\nnamespace { int b; }", None),
    ("a directive into a named namespace", "namespace DI { using namespace Engine; }",
     "namespace DI { namespace { struct Color {}; } }", None),
    ("a directive with a using declaration of the same thing", "using namespace Engine;",
     "using Engine::Color;\nvoid F() { Color c{1}; (void)c; }", None),
]


class UnityBatchCheck(unittest.TestCase):
    def run_family(self, a, b):
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "Names.h"), "w") as f:
                f.write(HEADER)
            names = check.header_names([os.path.join(root, "Names.h")])
            sources = [check.parse("a.cpp", a), check.parse("b.cpp", b)]
            return check.check_family("family", sources, names)

    def test_cases(self):
        for what, a, b, expected in CASES:
            with self.subTest(what):
                faults = self.run_family(a, b)
                if expected is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertTrue(any(expected in f for f in faults), faults)

    def test_manifest_errors_are_exit_status_2(self):
        with tempfile.TemporaryDirectory() as root:
            manifest = os.path.join(root, "families.txt")
            with open(manifest, "w") as f:
                f.write("no tab here\n")
            self.assertEqual(check.main(["check", "--root", root, manifest]), 2)
            self.assertEqual(check.main(["check", "--root", root, os.path.join(root, "missing.txt")]), 2)

    def test_a_clean_family_passes_and_a_clash_fails(self):
        with tempfile.TemporaryDirectory() as root:
            paths = []
            for name, text in [("a.cpp", "namespace { void Same() {} }"), ("b.cpp", "namespace { void Same() {} }"),
                               ("c.cpp", "namespace { void Other() {} }")]:
                paths.append(os.path.join(root, name))
                with open(paths[-1], "w") as f:
                    f.write(text)
            self.assertEqual(check.main(["check", "--root", root, "--family", "x", paths[0], paths[2]]), 0)
            self.assertEqual(check.main(["check", "--root", root, "--family", "x", paths[0], paths[1]]), 1)


if __name__ == "__main__":
    unittest.main()
