// The local macros of a target: a scope looked up before the macro table.
#include "locals.h"

#include <gtest/gtest.h>

#include "reader_testing.h"

namespace {

class localstest : public langtest {};

TEST_F(localstest, TheScopeStandsBeforeTheTableUntilAMakefileDefinesTheName) {
  /// A makefile's definition of a local name is what a reference reads
  /// until a target's values are defined; a later definition is read
  /// again, as with any macro.
  setmacro(run(), "@", "frommakefile", 0);
  EXPECT_EQ(expand(run(), "[$@]"), "[frommakefile]");
  setlocalparts(run(), nameslot, "dir/out.obj");
  EXPECT_EQ(expand(run(), "$@ $(@F) ${@D}"), "dir/out.obj out.obj dir");
  EXPECT_EQ(valueof("@"), "dir/out.obj");
  EXPECT_TRUE(macrodefined(run(), "@F"));
  std::string v;
  EXPECT_TRUE(macrovalue(run(), "@D", v));
  EXPECT_EQ(v, "dir");
  definemacro(run(), "@F = again", 0);
  EXPECT_EQ(expand(run(), "$@ $(@F)"), "dir/out.obj again");
  /// A name that only looks like one is a macro of the table.
  setmacro(run(), "@X", "table", 0);
  EXPECT_EQ(expand(run(), "$(@X)"), "table");
  EXPECT_FALSE(macrodefined(run(), "?"));
  /// The F and D forms are those of the name they were defined from, when
  /// the name alone changes later.
  setlocalparts(run(), nameslot, "a/b.obj");
  definemacro(run(), "@ = plain", 0);
  EXPECT_EQ(expand(run(), "$@ $(@F) $(@D)"), "plain b.obj a");
  setlocalparts(run(), stemslot, "x/y");
  setlocal(run(), stemslot, "other");
  EXPECT_EQ(expand(run(), "$* $(*F) $(*D)"), "other y x");
}

TEST_F(localstest, TheCommandLineFixesALocalMacro) {
  setmacro(run(), "<", "fixed.c", 1);
  setlocalparts(run(), sourceslot, "sub/a.c");
  EXPECT_EQ(expand(run(), "$< $(<F) $(<D)"), "fixed.c a.c sub");
  localscope l;
  setlocal(run(), l, sourceslot, "other.c");
  EXPECT_FALSE(l.has[sourceslot]);
}

TEST_F(localstest, AScopeInFrontHidesOnlyWhatItHoldsAndGoesWithItsGuard) {
  setlocalparts(run(), nameslot, "run.obj");
  setdeplocals(run(), run().locals, "a.h b/c.h", "a.h b/c.h d.h");
  {
    localscope l;
    setlocalparts(run(), l, nameslot, "sum.obj");
    usinglocals in(run(), l);
    EXPECT_EQ(expand(run(), "$@ $? $(?F) $(!F)"), "sum.obj a.h b/c.h a.h c.h  a.h c.h d.h ");
    {
      localscope inner;
      setlocal(run(), inner, newerslot, "");
      usinglocals deeper(run(), inner);
      EXPECT_EQ(expand(run(), "$@[$?]$(?F)"), "sum.obj[]a.h c.h ");
    }
    EXPECT_EQ(expand(run(), "$?"), "a.h b/c.h");
    EXPECT_EQ(l.flattened().value[newerfilesslot], "a.h c.h ");
  }
  EXPECT_EQ(expand(run(), "$@"), "run.obj");
  EXPECT_EQ(run().localsnow, &run().locals);
}

TEST_F(localstest, AValueThatRefersToItselfEndsTheRun) {
  setlocal(run(), nameslot, "x$@");
  const outcome o = runcaptured(run(), [&] { expand(run(), "$@"); });
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.err, "mk392: Loop detected while expanding @\n");
  /// The count comes down again: a value that refers to another expands.
  setmacro(run(), "N", "n", 0);
  setlocal(run(), nameslot, "$(N).obj");
  EXPECT_EQ(expand(run(), "$@ $@"), "n.obj n.obj");
}

TEST_F(localstest, ANestedRunStartsWithTheValuesItSeesAndKeepsItsOwn) {
  setlocalparts(run(), nameslot, "outer.obj");
  localscope l;
  setlocal(run(), l, stemslot, "front");
  usinglocals in(run(), l);
  {
    mainrun nested(run());
    EXPECT_EQ(expand(nested, "$@ $*"), "outer.obj front");
    setlocalparts(nested, nameslot, "inner.obj");
    definemacro(nested, "* = mine", 0);
    EXPECT_EQ(expand(nested, "$@ $*"), "inner.obj mine");
  }
  EXPECT_EQ(expand(run(), "$@ $(@F) $*"), "outer.obj outer.obj front");
}

}  // namespace

namespace {

TEST_F(localstest, ATextReachesTheLocalMacrosItNamesAndAnyThroughAnythingElse) {
  /// Every local macro gets a value; a text that reaches only `uses`
  /// expands the same whatever the others hold, and a reference to the
  /// table, a function or a computed name counts as reaching them all.
  setmacro(run(), "CMD", "cc -o $@ $(<F)", 0);
  const unsigned name = 1u << nameslot, source = 1u << sourceslot;
  struct {
    const char* text;
    unsigned uses;
  } cases[] = {
      {"cc392 -c -o $@ $<", name | source},
      {"cp ${@F} $(<D)/x; echo $(*)", 1u << namefileslot | 1u << sourcedirslot | 1u << stemslot},
      {"echo $? $(!F) $(?F)", 1u << newerslot | 1u << allfilesslot | 1u << newerfilesslot},
      {"plain text", 0},
      {"$(CMD)", alllocaluses},
      {"$X", alllocaluses},
      {"echo $$HOME", alllocaluses},
      {"$(subst a,b,$@)", alllocaluses},
      {"$($(N))", alllocaluses},
      {"$(@", alllocaluses},
      {"echo $", alllocaluses},
      {"$(@Q)", alllocaluses},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(localuses(c.text), c.uses);
  }
  for (const auto& c : cases) {
    const std::string text = c.text;
    if (c.uses == alllocaluses || text.find("$$") != std::string::npos) continue;
    SCOPED_TRACE(text);
    const auto fill = [this](const char* value) {
      setlocalparts(run(), stemslot, std::string(value) + "/stem");
      setlocalparts(run(), sourceslot, std::string(value) + "/src.c");
      setlocalparts(run(), nameslot, std::string(value) + "/out.obj");
      setdeplocals(run(), run().locals, std::string(value) + "/n.h", std::string(value) + "/a.h");
    };
    fill("one");
    const std::string before = expand(run(), text);
    for (int s = 0; s < localslots; ++s) {
      if ((c.uses & (1u << s)) != 0) continue;
      setlocal(run(), static_cast<localslot>(s), "other");
      EXPECT_EQ(expand(run(), text), before) << localnames[s];
    }
  }
}

}  // namespace
