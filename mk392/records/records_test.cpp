/*
 * Checks how target, rule, command and macro records are made, found, linked and freed. Targets,
 * rules and commands belong to one run, while macros sit in a state shared with the runs nested in
 * it. The nesting tests therefore declare inner runs in inner scopes: the end of a scope destroys
 * the run, and the checks after it see what its destructor put back. The disk follows the nesting
 * too, as an inner run takes its parent's when it is made.
 */
#include "records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk_fake.h"
#include "reader_testing.h"
#include "host.h"
#include "macros.h"

namespace {

using recordtest = langtest;

// ---- Records --------------------------------------------------------------

TEST_F(recordtest, TargetsAreFoundByExactName) {
  EXPECT_EQ(findtarget(run(), "ab"), nullptr);
  target* ab = addtarget(run(), "ab");
  target* ba = addtarget(run(), "ba");
  target* upper = addtarget(run(), "Prog.obj");
  target* lower = addtarget(run(), "prog.obj");
  target* high = addtarget(run(), "\x80\xfe");
  EXPECT_NE(ab, ba);
  EXPECT_NE(upper, lower);
  EXPECT_EQ(addtarget(run(), "ab"), ab);
  EXPECT_EQ(findtarget(run(), "ba"), ba);
  EXPECT_EQ(findtarget(run(), "\x80\xfe"), high);
  EXPECT_EQ(ab->time, NOTIME);
  EXPECT_EQ(ab->name, "ab");
  // Newest first.
  EXPECT_EQ(run().records.targetlist, high);
  // The second addtarget of "ab" returned the existing record and linked nothing, so the list
  // still reads high, lower, upper, ba, ab.
  EXPECT_EQ(high->next, lower);
}

TEST_F(recordtest, EveryRuleHasTheTargetOfItsName) {
  target* x = addtarget(run(), "x");
  rule* rx = addrule(run(), "x");
  EXPECT_EQ(rx->targ, x);
  EXPECT_EQ(addrule(run(), "x"), rx);
  EXPECT_EQ(findrule(run(), "x"), rx);
  EXPECT_EQ(findrule(run(), "y"), nullptr);
  rule* ry = addrule(run(), "y");
  EXPECT_EQ(ry->targ, findtarget(run(), "y"));
  EXPECT_TRUE(ry->deps.empty());
  EXPECT_TRUE(ry->cmds.empty());
  EXPECT_EQ(run().records.rulelist, ry);
  EXPECT_EQ(ry->next, rx);
}

TEST_F(recordtest, AddcommandDecodesThePrefixes) {
  struct row {
    const char* line;
    const char* text;
    bool noecho, noerror, useshell;
  };
  // White space is skipped only before the prefixes, so "  @ echo" keeps the blank after '@'.
  // Prefixes come in any order and may repeat, and the first other character ends them: the '-'
  // and '@' inside "echo -n @x" stay text.
  const row rows[] = {
      {"@-+cc392 x.c", "cc392 x.c", true, true, true},
      {"  @ echo", " echo", true, false, false},
      {"-", "", false, true, false},
      {"\t--@@x", "x", true, true, false},
      {"+sh -c 'a'", "sh -c 'a'", false, false, true},
      {"echo -n @x", "echo -n @x", false, false, false},
      {"", "", false, false, false},
  };
  for (const row& r : rows) {
    command* c = addcommand(run(), r.line);
    EXPECT_EQ(c->text, r.text) << r.line;
    EXPECT_EQ(c->noecho, r.noecho) << r.line;
    EXPECT_EQ(c->noerror, r.noerror) << r.line;
    EXPECT_EQ(c->useshell, r.useshell) << r.line;
    EXPECT_EQ(run().records.commandlist, c);
  }
}

TEST_F(recordtest, NestedRunRecordsAreFreedAndOuterMacrosComeBack) {
  mainrun& outerrun = run();
  setmacro(outerrun, "OUTER", "o", 0);
  setmacro(outerrun, "KEPT", "k", 0);
  addrule(outerrun, "outerrule");
  // The head before nesting is the mark at which the nested run's destructor stops freeing.
  macro* outerlist = outerrun.shared.macrolist;
  macro* outer = outerrun.shared.macroindex.at("OUTER");
  {
    // The nested run starts with empty rule lists and sees the outer macros.
    mainrun nested(outerrun);
    EXPECT_EQ(nested.level, 1);
    EXPECT_EQ(nested.parentrun(), &outerrun);
    EXPECT_EQ(findrule(nested, "outerrule"), nullptr);
    setmacro(nested, "OUTER", "nested", 0);
    setmacro(nested, "ONLYNESTED", "n", 0);
    macro* shadow = nested.shared.macroindex.at("OUTER");
    EXPECT_NE(shadow, outer);
    EXPECT_EQ(shadow->shadowed, outer);
    EXPECT_EQ(shadow->level, 1);
    EXPECT_EQ(expand(nested, "$(OUTER) $(KEPT) $(ONLYNESTED)"), "nested k n");
    EXPECT_EQ(outer->value, "o");
    addrule(nested, "a")->deps.push_back(addtarget(nested, "b"));
    addcommand(nested, "echo");
  }
  EXPECT_EQ(outerrun.shared.macrolist, outerlist);
  EXPECT_EQ(outerrun.shared.macroindex.at("OUTER"), outer);
  EXPECT_EQ(expand(outerrun, "$(OUTER)"), "o");
  // A name with no outer record to go back to is erased from the index, which would otherwise
  // point at a freed record.
  EXPECT_EQ(outerrun.shared.macroindex.count("ONLYNESTED"), 0u);
  EXPECT_EQ(valueof("ONLYNESTED"), "<none>");
  EXPECT_EQ(findrule(outerrun, "a"), nullptr);
  EXPECT_NE(findrule(outerrun, "outerrule"), nullptr);
}

TEST_F(recordtest, ARunAsksItsOwnDiskAndANestedRunItsParents) {
  fakedisk fs;
  fs.create("here", 100);
  run().setdisk(&fs);
  {
    mainrun nested(run());
    EXPECT_EQ(&nested.disk(), &fs);
    EXPECT_EQ(nested.disk().stat("here"), 100);
  }
  {
    /// Another outermost run has a real disk of its own.
    mainrun other;
    EXPECT_NE(&other.disk(), &fs);
    EXPECT_EQ(other.disk().stat("here"), NOTIME);
  }
  EXPECT_EQ(&run().disk(), &fs);
  // setdisk stores only a pointer, so the run lets go of fs before fs is destroyed at the end of
  // the body.
  run().setdisk(nullptr);
  EXPECT_NE(&run().disk(), &fs);
  EXPECT_EQ(fs.askedcount("here"), 1);
}

TEST_F(recordtest, TwoNestingLevelsUnwindInOrder) {
  setmacro(run(), "M", "0", 0);
  {
    mainrun one(run());
    setmacro(one, "M", "1", 0);
    {
      // The inner run has to end first: each destructor frees down to the head its run found,
      // which hands M back from "2" to "1" and then to "0".
      mainrun two(one);
      setmacro(two, "M", "2", 0);
      EXPECT_EQ(expand(two, "$(M)"), "2");
    }
    EXPECT_EQ(expand(one, "$(M)"), "1");
  }
  EXPECT_EQ(expand(run(), "$(M)"), "0");
}

TEST_F(recordtest, ShadowmacroCopiesTheNameAndFixedFlag) {
  setmacro(run(), "F", "1", 1);
  macro* m = run().shared.macroindex.at("F");
  mainrun one(run()), two(one), three(two);
  std::string v = "new";
  macro* s = shadowmacro(three, m, &v);
  EXPECT_EQ(s->name, "F");
  EXPECT_EQ(s->fixed, 1);
  EXPECT_EQ(s->level, 3);
  EXPECT_EQ(s->value, "new");
  EXPECT_EQ(three.shared.macrolist, s);
  EXPECT_EQ(lookupmacro(three, "F", 0), s);
  // A null value gives a record without one. Both shadows lie in front of the head that three
  // started from, so its destructor deletes them: none hands the name back to s, and s to m.
  macro* none = shadowmacro(three, s, nullptr);
  EXPECT_FALSE(none->hasvalue);
}

}  // namespace
