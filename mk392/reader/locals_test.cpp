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
  setmacro("@", "frommakefile", 0);
  EXPECT_EQ(expand("[$@]"), "[frommakefile]");
  setlocalparts(nameslot, "dir/out.obj");
  EXPECT_EQ(expand("$@ $(@F) ${@D}"), "dir/out.obj out.obj dir");
  EXPECT_EQ(valueof("@"), "dir/out.obj");
  EXPECT_TRUE(macrodefined("@F"));
  std::string v;
  EXPECT_TRUE(macrovalue("@D", v));
  EXPECT_EQ(v, "dir");
  definemacro("@F = again", 0);
  EXPECT_EQ(expand("$@ $(@F)"), "dir/out.obj again");
  /// A name that only looks like one is a macro of the table.
  setmacro("@X", "table", 0);
  EXPECT_EQ(expand("$(@X)"), "table");
  EXPECT_FALSE(macrodefined("?"));
  /// The F and D forms are those of the name they were defined from, when
  /// the name alone changes later.
  setlocalparts(nameslot, "a/b.obj");
  definemacro("@ = plain", 0);
  EXPECT_EQ(expand("$@ $(@F) $(@D)"), "plain b.obj a");
  setlocalparts(stemslot, "x/y");
  setlocal(stemslot, "other");
  EXPECT_EQ(expand("$* $(*F) $(*D)"), "other y x");
}

TEST_F(localstest, TheCommandLineFixesALocalMacro) {
  setmacro("<", "fixed.c", 1);
  setlocalparts(sourceslot, "sub/a.c");
  EXPECT_EQ(expand("$< $(<F) $(<D)"), "fixed.c a.c sub");
  localscope l;
  setlocal(l, sourceslot, "other.c");
  EXPECT_FALSE(l.has[sourceslot]);
}

TEST_F(localstest, AScopeInFrontHidesOnlyWhatItHoldsAndGoesWithItsGuard) {
  setlocalparts(nameslot, "run.obj");
  setdeplocals(mk->locals, "a.h b/c.h", "a.h b/c.h d.h");
  {
    localscope l;
    setlocalparts(l, nameslot, "sum.obj");
    usinglocals in(l);
    EXPECT_EQ(expand("$@ $? $(?F) $(!F)"), "sum.obj a.h b/c.h a.h c.h  a.h c.h d.h ");
    {
      localscope inner;
      setlocal(inner, newerslot, "");
      usinglocals deeper(inner);
      EXPECT_EQ(expand("$@[$?]$(?F)"), "sum.obj[]a.h c.h ");
    }
    EXPECT_EQ(expand("$?"), "a.h b/c.h");
    EXPECT_EQ(l.flattened().value[newerfilesslot], "a.h c.h ");
  }
  EXPECT_EQ(expand("$@"), "run.obj");
  EXPECT_EQ(mk->localsnow, &mk->locals);
}

TEST_F(localstest, AValueThatRefersToItselfEndsTheRun) {
  setlocal(nameslot, "x$@");
  const outcome o = runcaptured([] { expand("$@"); });
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.err, "mk392: Loop detected while expanding @\n");
  /// The count comes down again: a value that refers to another expands.
  setmacro("N", "n", 0);
  setlocal(nameslot, "$(N).obj");
  EXPECT_EQ(expand("$@ $@"), "n.obj n.obj");
}

TEST_F(localstest, ANestedRunStartsWithTheValuesItSeesAndKeepsItsOwn) {
  setlocalparts(nameslot, "outer.obj");
  localscope l;
  setlocal(l, stemslot, "front");
  usinglocals in(l);
  {
    mainrun nested(static_cast<mainrun&>(*mk));
    EXPECT_EQ(expand("$@ $*"), "outer.obj front");
    setlocalparts(nameslot, "inner.obj");
    definemacro("* = mine", 0);
    EXPECT_EQ(expand("$@ $*"), "inner.obj mine");
  }
  EXPECT_EQ(expand("$@ $(@F) $*"), "outer.obj outer.obj front");
}

}  // namespace
