// What a copy that runs a nested make tells back: each field a nested run
// may change goes through the records there and back into the original.
#include "nestedcopy.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "commandrun.h"
#include "host.h"
#include "reader_testing.h"

namespace {

/// The environment variables the cases change; each is put back as it
/// was when the case ends.
const char* const testnames[] = {"MK392_RELAY_NEW", "MK392_RELAY_CHANGED", "MK392_RELAY_GONE"};

class relaytest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : testnames) {
      std::string value;
      if (host::getenv(name, value)) saved.emplace_back(name, value);
    }
  }
  void TearDown() override {
    for (const char* name : testnames) host::unsetenv(name);
    for (const auto& [name, value] : saved) host::setenv(name, value);
  }
  freshrun fresh;
  std::vector<std::pair<std::string, std::string>> saved;
};

/// What the nested run of a case changes in the copy, how the original is
/// before it takes the change (as the copy was before its nested make),
/// and what the original is once it has taken it.
struct fieldcase {
  char kind;
  void (*start)(commandrun& run);
  void (*change)(commandrun& run);
  void (*check)(const commandrun& run);
};

std::string env(const char* name) {
  std::string value;
  return host::getenv(name, value) ? value : "<unset>";
}

const fieldcase cases[] = {
    {'e',
     [](commandrun&) {
       host::unsetenv("MK392_RELAY_NEW");
       host::setenv("MK392_RELAY_CHANGED", "old");
     },
     [](commandrun&) {
       host::setenv("MK392_RELAY_NEW", "a=b c");
       host::setenv("MK392_RELAY_CHANGED", "new");
     },
     [](const commandrun&) {
       EXPECT_EQ(env("MK392_RELAY_NEW"), "a=b c");
       EXPECT_EQ(env("MK392_RELAY_CHANGED"), "new");
     }},
    {'u', [](commandrun&) { host::setenv("MK392_RELAY_GONE", "here"); },
     [](commandrun&) { host::unsetenv("MK392_RELAY_GONE"); },
     [](const commandrun&) { EXPECT_EQ(env("MK392_RELAY_GONE"), "<unset>"); }},
    {'r', [](commandrun& run) { run.shared.readrules = true; },
     [](commandrun& run) { run.shared.readrules = false; },
     [](const commandrun& run) { EXPECT_FALSE(run.shared.readrules); }},
    /// The original adds what the nested run added to what it had itself.
    {'k', [](commandrun& run) { run.keptfailures = 1; },
     [](commandrun& run) { run.keptfailures += 2; },
     [](const commandrun& run) { EXPECT_EQ(run.keptfailures, 3); }},
};

const fieldcase* caseof(char kind) {
  for (const fieldcase& c : cases)
    if (c.kind == kind) return &c;
  return nullptr;
}

}  // namespace

/// Every field goes there and back: the copy notes it, its nested run
/// changes it, the copy tells the change in its records, and the original
/// (as it was) reads the records and takes the change. A field without a
/// case here fails, so a new row comes with its case.
TEST_F(relaytest, EveryFieldGoesThereAndBack) {
  commandrun& run = fresh.run;
  for (const relayedfield& field : relayedfields()) {
    SCOPED_TRACE(std::string("field ") + field.kind);
    const fieldcase* c = caseof(field.kind);
    ASSERT_NE(c, nullptr) << "no case for the field";
    c->start(run);
    const std::string before = field.value(run);
    relayedchanges copy;
    copy.note(run);
    c->change(run);
    const std::string after = field.value(run);
    ASSERT_NE(before, after);
    std::string pipe = copy.told(run);
    EXPECT_FALSE(pipe.empty());

    /// The original is as the copy was before its nested make.
    c->start(run);
    ASSERT_EQ(field.value(run), before);
    relayedchanges original;
    takerecords(pipe, [&](char kind, std::string payload) {
      EXPECT_TRUE(original.keep(kind, std::move(payload))) << kind;
    });
    EXPECT_EQ(pipe, "");
    original.take(run);
    c->check(run);
    EXPECT_EQ(field.value(run), after);
  }
}

/// A nested run that changed nothing tells nothing; the records of the
/// fields and of the progress have letters of their own.
TEST_F(relaytest, NothingChangedIsNothingTold) {
  relayedchanges copy;
  copy.note(fresh.run);
  EXPECT_EQ(copy.told(fresh.run), "");

  std::set<char> kinds = {progresskind, endkind};
  for (const relayedfield& field : relayedfields())
    EXPECT_TRUE(kinds.insert(field.kind).second) << field.kind;
  relayedchanges original;
  EXPECT_FALSE(original.keep(progresskind, "1 0 t"));
  EXPECT_FALSE(original.keep(endkind, "0 0 "));
}

/// Records come through a pipe in pieces: a record is taken once it is
/// complete, whatever its payload holds.
TEST(RelayRecords, TakenWhenComplete) {
  const std::string all = relayrecord('e', "A=x:y") + relayrecord('r', "") +
                          relayrecord('p', std::string("1 2 a\0b", 7));
  std::vector<std::string> got;
  std::string pending;
  for (char c : all) {
    pending += c;
    takerecords(pending, [&](char kind, std::string payload) {
      got.push_back(std::string(1, kind) + "[" + payload + "]");
    });
  }
  EXPECT_EQ(pending, "");
  EXPECT_EQ(got, (std::vector<std::string>{"e[A=x:y]", "r[]", std::string("p[1 2 a\0b]", 10)}));
}
