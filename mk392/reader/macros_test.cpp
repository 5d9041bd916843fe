/*
 * Exercises how macros are defined, appended to, expanded and exported, together with the errors
 * that end a run. The checks pair two views of a macro: valueof gives the text as stored, expand
 * gives what a reference yields, so together they show what is resolved at definition and what
 * waits until use. Cases expected to end the run go through runcaptured, which hands back the exit
 * flag, the status and the error text. Values placed in the host environment belong to the process
 * and not to a run, so the tests that place them take them out again.
 */
#include "macros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_testing.h"
#include "host.h"

namespace {

using macrotest = langtest;

TEST_F(macrotest, FirstLookupTakesTheEnvironmentOnce) {
  host::setenv("MK392_TEST_ENV", "fromenv");
  macro* m = lookupmacro(run(), "MK392_TEST_ENV", 0);
  EXPECT_TRUE(m->hasvalue);
  EXPECT_EQ(m->value, "fromenv");
  EXPECT_EQ(m->fixed, 0);
  // The record made by the first lookup keeps its value, so this later change is not seen and the
  // reference still gives "fromenv".
  host::setenv("MK392_TEST_ENV", "changed");
  EXPECT_EQ(expand(run(), "$(MK392_TEST_ENV)"), "fromenv");

  // A makefile definition replaces it without -e.
  definemacro(run(), "MK392_TEST_ENV = mine", 0);
  EXPECT_EQ(valueof("MK392_TEST_ENV"), "mine");
  host::unsetenv("MK392_TEST_ENV");

  // A name the environment lacks still gets a record, with hasvalue false. Code that asks whether
  // a macro is defined must therefore look at hasvalue, not at presence in macroindex.
  macro* undef = lookupmacro(run(), "MK392_TEST_UNSET", 0);
  EXPECT_FALSE(undef->hasvalue);
  EXPECT_EQ(run().shared.macroindex.count("MK392_TEST_UNSET"), 1u);
}

TEST_F(macrotest, EnvironmentWinsWithE) {
  // With envfirst the environment's value is stored as fixed, and that is what makes the later
  // non-fixed definition lose.
  run().opts.envfirst = true;
  host::setenv("MK392_TEST_E", "env");
  definemacro(run(), "MK392_TEST_E = file", 0);
  EXPECT_EQ(valueof("MK392_TEST_E"), "env");
  EXPECT_EQ(run().shared.macroindex.at("MK392_TEST_E")->fixed, 1);
  host::unsetenv("MK392_TEST_E");
}

TEST_F(macrotest, CommandLineDefinitionsAreFixed) {
  definemacro(run(), "X=1", 1);
  // A non-fixed definition or append on a fixed value is dropped without an error, while another
  // fixed definition replaces it: X goes 1, 1, 3 and stays 3.
  definemacro(run(), "X = 2", 0);
  EXPECT_EQ(valueof("X"), "1");
  definemacro(run(), "X=3", 1);
  EXPECT_EQ(valueof("X"), "3");
  definemacro(run(), "X += 4", 0);
  EXPECT_EQ(valueof("X"), "3");
}

TEST_F(macrotest, DefinemacroForms) {
  struct row {
    const char* line;
    const char* name;
    const char* value;
  };
  // The name ends at the first white space, so "X Y = 1" defines X. White space after '=' is
  // skipped but trailing white space is kept. The first '=' splits the line, so "E==x" gives "=x",
  // and "a: b=c" defines "a:" instead of being a rule.
  const row rows[] = {
      {"A = 1", "A", "1"},
      {"B=two words  ", "B", "two words  "},
      {"X Y = 1", "X", "1"},
      {"C =", "C", ""},
      {"D\t=\t \tv", "D", "v"},
      {"a: b=c", "a:", "c"},
      {"E==x", "E", "=x"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(definemacro(run(), r.line, 0), 1) << r.line;
    EXPECT_EQ(valueof(r.name), r.value) << r.line;
  }
  // A 0 must leave no record behind, because the makefile reader then treats the same line as a
  // rule line.
  EXPECT_EQ(definemacro(run(), "no equals sign", 0), 0);
  EXPECT_EQ(run().shared.macroindex.count("no"), 0u);
}

TEST_F(macrotest, AppendsAddOneBlank) {
  definemacro(run(), "X = a", 0);
  definemacro(run(), "X += b", 0);
  EXPECT_EQ(valueof("X"), "a b");
  definemacro(run(), "X+=c", 0);
  EXPECT_EQ(valueof("X"), "a b c");
  definemacro(run(), "X +=d", 0);
  EXPECT_EQ(valueof("X"), "a b c d");
  // The joining blank depends on having a value, not on its length: Y has none and becomes "b",
  // while E below is defined as empty and becomes " x".
  definemacro(run(), "Y += b", 0);
  EXPECT_EQ(valueof("Y"), "b");
  definemacro(run(), "E =", 0);
  definemacro(run(), "E += x", 0);
  EXPECT_EQ(valueof("E"), " x");
}

TEST_F(macrotest, AppendsKeepTheRulesOfDefinitions) {
  // A fixed value takes fixed appends and refuses the others.
  definemacro(run(), "F=1", 1);
  definemacro(run(), "F += 2", 1);
  definemacro(run(), "F += no", 0);
  EXPECT_EQ(valueof("F"), "1 2");
  EXPECT_EQ(run().shared.macroindex.at("F")->fixed, 1);
  // A non-fixed value becomes fixed with a fixed append.
  definemacro(run(), "G = a", 0);
  definemacro(run(), "G += b", 1);
  definemacro(run(), "G = c", 0);
  EXPECT_EQ(valueof("G"), "a b");

  // References to the macro itself stay as written, others are expanded
  // now; a call is kept.
  definemacro(run(), "O = o", 0);
  definemacro(run(), "S = a", 0);
  definemacro(run(), "S += $(S) ${O} $(match .c x.c y.o)", 0);
  EXPECT_EQ(valueof("S"), "a $(S) o $(match .c x.c y.o)");
  // The kept $(S) makes S refer to itself, which only shows once S is expanded.
  outcome o = runcaptured(run(), [&] { expand(run(), "$(S)"); });
  EXPECT_EQ(o.err, "mk392: Loop detected while expanding S\n");
  // The busy mark is cleared even though the loop ended the run, so the record is not left looking
  // as if it were still being expanded.
  EXPECT_EQ(run().shared.macroindex.at("S")->busy, 0);

  // Many appends build the value word by word.
  std::string want = "w0";
  definemacro(run(), "L = w0", 0);
  for (int i = 1; i < 2000; ++i) {
    definemacro(run(), "L += w" + std::to_string(i), 0);
    want += " w" + std::to_string(i);
  }
  EXPECT_EQ(valueof("L"), want);
  EXPECT_EQ(expand(run(), "[$(L)]"), "[" + want + "]");
}

TEST_F(macrotest, AppendsOfANestedRunGoToOneShadow) {
  definemacro(run(), "OUTER = o", 0);
  macro* outer = run().shared.macroindex.at("OUTER");
  {
    // A run built on another shares its macro table for the length of this block. What it defines
    // is undone when it goes out of scope, which the checks after the block rely on.
    mainrun nested(run());
    definemacro(nested, "OUTER += n1", 0);
    macro* shadow = nested.shared.macroindex.at("OUTER");
    EXPECT_NE(shadow, outer);
    EXPECT_EQ(shadow->shadowed, outer);
    // The record now belongs to the nested level, so this append changes it in place. A second
    // shadow would make `shadowed` point at the first one instead of the outer record.
    definemacro(nested, "OUTER += n2", 0);
    EXPECT_EQ(nested.shared.macroindex.at("OUTER"), shadow);
    EXPECT_EQ(shadow->value, "o n1 n2");
    EXPECT_EQ(outer->value, "o");
    definemacro(nested, "NEW += x", 0);
    EXPECT_EQ(nested.shared.macroindex.at("NEW")->level, 1);

    // The nested run exports what it appended; the outer value comes back.
    exportmacro(nested, "OUTER");
    std::string env;
    ASSERT_TRUE(host::getenv("OUTER", env));
    EXPECT_EQ(env, "o n1 n2");
    host::unsetenv("OUTER");
  }
  EXPECT_EQ(expand(run(), "$(OUTER)"), "o");
  EXPECT_EQ(run().shared.macroindex.count("NEW"), 0u);

  // A fixed outer value refuses the nested run's appends.
  definemacro(run(), "FX=1", 1);
  {
    mainrun nested(run());
    definemacro(nested, "FX += 2", 0);
    // A refused append makes no shadow: the record found is still the outer one, at level 0. The
    // fixed append below is accepted, so it gets its own record at level 1 holding "1 3".
    EXPECT_EQ(nested.shared.macroindex.at("FX")->level, 0);
    definemacro(nested, "FX += 3", 1);
    EXPECT_EQ(nested.shared.macroindex.at("FX")->level, 1);
    EXPECT_EQ(::valueof(nested, "FX"), "1 3");
  }
  EXPECT_EQ(valueof("FX"), "1");
}

TEST_F(macrotest, NameIsExpanded) {
  definemacro(run(), "N = NAME", 0);
  definemacro(run(), "$(N) = v", 0);
  EXPECT_EQ(valueof("NAME"), "v");
}

TEST_F(macrotest, BadlyFormedDefinitions) {
  // The check for an empty name comes after the name is expanded, so "$(EMPTY) = x" fails like "=
  // b": EMPTY has no value and yields nothing.
  for (const char* line : {"= b", "+= b", "$(EMPTY) = x", "=", "+=x"}) {
    outcome o = runcaptured(run(), [&] { definemacro(run(), line, 0); });
    EXPECT_TRUE(o.exited) << line;
    EXPECT_EQ(o.status, 1) << line;
    EXPECT_EQ(o.err, "mk392: Badly formed macro\n") << line;
  }
}

TEST_F(macrotest, DefinitionsAreExpandedWhenMade) {
  definemacro(run(), "A = 1", 0);
  definemacro(run(), "B = $(A)", 0);
  definemacro(run(), "A = 2", 0);
  EXPECT_EQ(valueof("B"), "1");

  // "$$" becomes a single '$' at definition, which stores the reference itself. L therefore
  // follows A to its current value 2, while B above kept the 1 it saw.
  definemacro(run(), "L = $$(A)", 0);
  EXPECT_EQ(valueof("L"), "$(A)");
  EXPECT_EQ(expand(run(), "$(L)"), "2");
}

TEST_F(macrotest, SelfReferenceIsKeptAndLoopsWhenUsed) {
  definemacro(run(), "X = a $(X) ${X} $X", 0);
  EXPECT_EQ(valueof("X"), "a $(X) ${X} $X");
  outcome o = runcaptured(run(), [&] { expand(run(), "$(X)"); });
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "mk392: Loop detected while expanding X\n");
  EXPECT_EQ(run().shared.macroindex.at("X")->busy, 0);
}

TEST_F(macrotest, MutualLoopIsDetected) {
  // setmacro stores the text unexpanded, which is what lets P name Q before Q exists. Expanding
  // goes P, Q, P, and the error names the macro that was entered twice.
  setmacro(run(), "P", "$(Q)", 0);
  setmacro(run(), "Q", "x$(P)", 0);
  outcome o = runcaptured(run(), [&] { expand(run(), "$(P)"); });
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "mk392: Loop detected while expanding P\n");
}

TEST_F(macrotest, LoopThroughAFunctionCall) {
  setmacro(run(), "W", "$(W2)", 0);
  // Arguments of a function call are expanded within the same chain, so the path W, W2, match, W
  // is caught as well.
  setmacro(run(), "W2", "$(match .c $(W))", 0);
  outcome o = runcaptured(run(), [&] { expand(run(), "$(W)"); });
  EXPECT_EQ(o.err, "mk392: Loop detected while expanding W\n");
}

TEST_F(macrotest, ExportPutsTheExpandedValueIntoTheEnvironment) {
  definemacro(run(), "BASE = b", 0);
  // The stored value is "x$(BASE)y"; export expands it first, so the environment receives "xby"
  // and not the reference.
  definemacro(run(), "MK392_TEST_EXP = x$$(BASE)y", 0);
  exportmacro(run(), "MK392_TEST_EXP");
  std::string v;
  ASSERT_TRUE(host::getenv("MK392_TEST_EXP", v));
  EXPECT_EQ(v, "xby");
  // Exporting a macro without a value creates an empty variable; getenv succeeds rather than
  // reporting it as absent.
  exportmacro(run(), "MK392_TEST_NOVALUE");
  ASSERT_TRUE(host::getenv("MK392_TEST_NOVALUE", v));
  EXPECT_EQ(v, "");
  host::unsetenv("MK392_TEST_EXP");
  host::unsetenv("MK392_TEST_NOVALUE");

  setmacro(run(), "MK392_TEST_SELF", "$(MK392_TEST_SELF)", 0);
  outcome o = runcaptured(run(), [&] { exportmacro(run(), "MK392_TEST_SELF"); });
  EXPECT_EQ(o.err, "mk392: Loop detected while expanding MK392_TEST_SELF\n");
}

// ---- Expansion ------------------------------------------------------------

TEST_F(macrotest, ReferenceForms) {
  setmacro(run(), "$", "$", 0);
  setmacro(run(), "X", "val", 0);
  setmacro(run(), "LONGER", "long", 0);
  setmacro(run(), "@", "tgt", 0);
  setmacro(run(), "D", "$", 0);
  setmacro(run(), "T", "a$", 0);
  struct row {
    const char* text;
    const char* result;
  };
  // Without brackets the name is one character, so "$XY" is $X followed by "Y", and "$ x" refers
  // to a macro named by the blank. A reference ends only at the closer matching its opener:
  // "${X)}" looks up "X)".
  const row rows[] = {
      {"$(X)", "val"},
      {"${X}", "val"},
      {"$X", "val"},
      {"$XY", "valY"},
      {"$(LONGER)", "long"},
      {"$$", "$"},
      {"$$(X)", "$(X)"},
      {"a$@b", "atgtb"},
      {"$(UNDEFINED)", ""},
      {"$ x", "x"},
      {"$(D)", "$"},
      {"${X)}", ""},
      {"plain text", "plain text"},
      {"", ""},
  };
  for (const row& r : rows) EXPECT_EQ(expand(run(), r.text), r.result) << r.text;
  EXPECT_EQ(run().shared.macroindex.count("UNDEFINED"), 1u);
  EXPECT_EQ(run().shared.macroindex.count("X)"), 1u);
}

TEST_F(macrotest, NestedReferencesAndComputedNames) {
  setmacro(run(), "N", "X", 0);
  setmacro(run(), "X", "inner", 0);
  setmacro(run(), "XX", "double", 0);
  // Inner references are resolved first and their text forms the name: $(N) gives X, then $(X)
  // gives "inner". In the next case $(N)$N builds "XX".
  EXPECT_EQ(expand(run(), "$($(N))"), "inner");
  EXPECT_EQ(expand(run(), "${$(N)$N}"), "double");
  setmacro(run(), "V", "$(N)-${N}", 0);
  EXPECT_EQ(expand(run(), "<$(V)>"), "<X-X>");
}

TEST_F(macrotest, SyntaxErrors) {
  setmacro(run(), "T", "ab$", 0);
  struct row {
    const char* text;
    const char* message;
  };
  // An unclosed reference reports the text gathered before its outermost opener, hence "out " and
  // "x", and nothing for "$(a$". A '$' that ends the text outside brackets is the incomplete case,
  // also when it comes from a macro's value.
  const row rows[] = {
      {"abc$", "mk392: syntax error, incomplete macro.\n"},
      {"$(T)", "mk392: syntax error, incomplete macro.\n"},
      {"out $(abc", "mk392: Improper macro.\nout \n"},
      {"x${a$(b)", "mk392: Improper macro.\nx\n"},
      {"$(a$", "mk392: Improper macro.\n\n"},
  };
  for (const row& r : rows) {
    outcome o = runcaptured(run(), [&] { expand(run(), r.text); });
    EXPECT_TRUE(o.exited) << r.text;
    EXPECT_EQ(o.status, 1) << r.text;
    EXPECT_EQ(o.err, r.message) << r.text;
  }
}

/// A reference may be of any length: a long name, and a function call
/// whose arguments grow long once their references are expanded where a
/// macro is defined.
TEST_F(macrotest, ReferencesOfAnyLength) {
  for (std::size_t length : {96u, 97u, 5000u}) {
    const std::string name(length, 'n');
    setmacro(run(), name, "ok", 0);
    EXPECT_EQ(expand(run(), "$(" + name + ")"), "ok") << length;
  }
  std::string srcs, cs;
  // Odd numbers get ".c" and even ones ".asm", so match must return 20 words joined by single
  // blanks, without the blank that ends srcs.
  for (int i = 0; i < 40; ++i) {
    srcs += "source" + std::to_string(i) + (i % 2 ? ".c " : ".asm ");
    if (i % 2) cs += (cs.empty() ? "source" : " source") + std::to_string(i) + ".c";
  }
  setmacro(run(), "SRCS", srcs, 0);
  EXPECT_EQ(expand(run(), "$(match .c $(SRCS))"), cs);
  // A single word needs no separator, so the size stays exactly 300 and would reveal any cut.
  setmacro(run(), "BIG", std::string(300, 'b'), 0);
  EXPECT_EQ(expand(run(), "$(separate , $(BIG))").size(), 300u);
}

TEST_F(macrotest, NestingLimit) {
  // Builds references inside each other: nested(2) is "$($(N))".
  auto nested = [](int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += "$(";
    s += "N";
    for (int i = 0; i < levels; ++i) s += ")";
    return s;
  };
  // N holds its own name, so each level resolves to N again and any depth within the limit gives
  // "N".
  setmacro(run(), "N", "N", 0);
  EXPECT_EQ(expand(run(), nested(32)), "N");
  outcome o = runcaptured(run(), [&] { expand(run(), nested(33)); });
  EXPECT_EQ(o.status, 1);
  // The error repeats the 32 openers accepted before the 33rd was refused.
  std::string collected;
  for (int i = 0; i < 32; ++i) collected += "$(";
  EXPECT_EQ(o.err, "mk392: Macro/function nesting too deep: " + collected + "\n");
}

TEST_F(macrotest, FunctionCallsInDefinitionsAreKept) {
  definemacro(run(), "S = .c", 0);
  // Only the references among the arguments are resolved now: $(S) becomes .c, and match itself
  // runs when L is expanded.
  definemacro(run(), "L = $(match $(S) a.c b.o)", 0);
  EXPECT_EQ(valueof("L"), "$(match .c a.c b.o)");
  EXPECT_EQ(expand(run(), "$(L)"), "a.c");
  definemacro(run(), "M = ${separate , x $(S)}", 0);
  EXPECT_EQ(valueof("M"), "${separate , x .c}");
  EXPECT_EQ(expand(run(), "$M"), "x,.c");
  // A definition that uses another keeps the call too.
  definemacro(run(), "K = [$(L)]", 0);
  EXPECT_EQ(valueof("K"), "[$(match .c a.c b.o)]");
}

TEST_F(macrotest, MacrorefForms) {
  EXPECT_EQ(macroref("X", ')'), "$(X)");
  EXPECT_EQ(macroref("X", '}'), "${X}");
  // Closer 0 gives the form without brackets, which reads back as the same macro only for a
  // one-character name such as "@".
  EXPECT_EQ(macroref("@", 0), "$@");
}

}  // namespace
