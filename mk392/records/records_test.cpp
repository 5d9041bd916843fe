#include "records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_testing.h"
#include "host.h"
#include "macros.h"

namespace {

using recordtest = langtest;

// ---- Records --------------------------------------------------------------

TEST_F(recordtest, TargetsAreFoundByExactName) {
  EXPECT_EQ(findtarget(*mk, "ab"), nullptr);
  target* ab = addtarget(*mk, "ab");
  target* ba = addtarget(*mk, "ba");
  target* upper = addtarget(*mk, "Prog.obj");
  target* lower = addtarget(*mk, "prog.obj");
  target* high = addtarget(*mk, "\x80\xfe");
  EXPECT_NE(ab, ba);
  EXPECT_NE(upper, lower);
  EXPECT_EQ(addtarget(*mk, "ab"), ab);
  EXPECT_EQ(findtarget(*mk, "ba"), ba);
  EXPECT_EQ(findtarget(*mk, "\x80\xfe"), high);
  EXPECT_EQ(ab->time, NOTIME);
  EXPECT_EQ(ab->name, "ab");
  // Newest first.
  EXPECT_EQ(mk->records.targetlist, high);
  EXPECT_EQ(high->next, lower);
}

TEST_F(recordtest, EveryRuleHasTheTargetOfItsName) {
  target* x = addtarget(*mk, "x");
  rule* rx = addrule(*mk, "x");
  EXPECT_EQ(rx->targ, x);
  EXPECT_EQ(addrule(*mk, "x"), rx);
  EXPECT_EQ(findrule(*mk, "x"), rx);
  EXPECT_EQ(findrule(*mk, "y"), nullptr);
  rule* ry = addrule(*mk, "y");
  EXPECT_EQ(ry->targ, findtarget(*mk, "y"));
  EXPECT_TRUE(ry->deps.empty());
  EXPECT_TRUE(ry->cmds.empty());
  EXPECT_EQ(mk->records.rulelist, ry);
  EXPECT_EQ(ry->next, rx);
}

TEST_F(recordtest, AddcommandDecodesThePrefixes) {
  struct row {
    const char* line;
    const char* text;
    bool noecho, noerror, useshell;
  };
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
    command* c = addcommand(*mk, r.line);
    EXPECT_EQ(c->text, r.text) << r.line;
    EXPECT_EQ(c->noecho, r.noecho) << r.line;
    EXPECT_EQ(c->noerror, r.noerror) << r.line;
    EXPECT_EQ(c->useshell, r.useshell) << r.line;
    EXPECT_EQ(mk->records.commandlist, c);
  }
}

TEST_F(recordtest, NestedRunRecordsAreFreedAndOuterMacrosComeBack) {
  setmacro("OUTER", "o", 0);
  setmacro("KEPT", "k", 0);
  addrule(*mk, "outerrule");
  makerun* outerrun = mk;
  macro* outerlist = mk->shared.macrolist;
  macro* outer = mk->shared.macroindex.at("OUTER");
  {
    // The nested run starts with empty rule lists and sees the outer macros.
    makerun nested(*outerrun);
    EXPECT_EQ(mk, &nested);
    EXPECT_EQ(nested.level, 1);
    EXPECT_EQ(findrule(*mk, "outerrule"), nullptr);
    setmacro("OUTER", "nested", 0);
    setmacro("ONLYNESTED", "n", 0);
    macro* shadow = mk->shared.macroindex.at("OUTER");
    EXPECT_NE(shadow, outer);
    EXPECT_EQ(shadow->shadowed, outer);
    EXPECT_EQ(shadow->level, 1);
    EXPECT_EQ(expand("$(OUTER) $(KEPT) $(ONLYNESTED)"), "nested k n");
    EXPECT_EQ(outer->value, "o");
    addrule(*mk, "a")->deps.push_back(addtarget(*mk, "b"));
    addcommand(*mk, "echo");
  }
  EXPECT_EQ(mk, outerrun);
  EXPECT_EQ(mk->shared.macrolist, outerlist);
  EXPECT_EQ(mk->shared.macroindex.at("OUTER"), outer);
  EXPECT_EQ(expand("$(OUTER)"), "o");
  EXPECT_EQ(mk->shared.macroindex.count("ONLYNESTED"), 0u);
  EXPECT_EQ(valueof("ONLYNESTED"), "<none>");
  EXPECT_EQ(findrule(*mk, "a"), nullptr);
  EXPECT_NE(findrule(*mk, "outerrule"), nullptr);
}

TEST_F(recordtest, TwoNestingLevelsUnwindInOrder) {
  setmacro("M", "0", 0);
  {
    makerun one(*mk);
    setmacro("M", "1", 0);
    {
      makerun two(*mk);
      setmacro("M", "2", 0);
      EXPECT_EQ(expand("$(M)"), "2");
    }
    EXPECT_EQ(expand("$(M)"), "1");
  }
  EXPECT_EQ(expand("$(M)"), "0");
}

TEST_F(recordtest, ShadowmacroCopiesTheNameAndFixedFlag) {
  setmacro("F", "1", 1);
  macro* m = mk->shared.macroindex.at("F");
  makerun one(*mk), two(*mk), three(*mk);
  std::string v = "new";
  macro* s = shadowmacro(*mk, m, &v);
  EXPECT_EQ(s->name, "F");
  EXPECT_EQ(s->fixed, 1);
  EXPECT_EQ(s->level, 3);
  EXPECT_EQ(s->value, "new");
  EXPECT_EQ(mk->shared.macrolist, s);
  EXPECT_EQ(lookupmacro("F", 0), s);
  macro* none = shadowmacro(*mk, s, nullptr);
  EXPECT_FALSE(none->hasvalue);
}

}  // namespace
