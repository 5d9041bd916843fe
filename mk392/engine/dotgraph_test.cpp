// The DOT text: read back by a checker of the DOT subset it uses, and as a
// whole for a small build.
#include "dotgraph.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "mainflow_testing.h"

namespace {

/// Reads the DOT subset the writer uses, as Graphviz's reader does:
///   graph := "digraph" id "{" { stmt ";" } "}"
///   stmt  := ("graph" | "node" | "edge") attrs | id { "->" id } [attrs]
///   attrs := "[" [ id "=" id { "," id "=" id } ] "]"
///   id    := name | quoted string (\" is a quote, \\ stays as it is,
///            backslash-newline joins lines)
/// Throws std::runtime_error on anything else.
class dotreader {
 public:
  // One arrow of a chain: a -> b -> c gives two edges, each with the attributes of the whole
  // statement.
  struct edge {
    std::string from, to;
    std::map<std::string, std::string> attrs;
  };
  // The keys are ids as quoted() returns them, with a backslash still doubled; label() must be
  // applied before comparing with a plan's name.
  std::map<std::string, std::map<std::string, std::string>> nodes;
  std::vector<std::string> order;  ///< node ids as declared
  std::vector<edge> edges;

  // The whole text is parsed here, so a dotreader that exists has read its text to the end. A
  // syntax error leaves as an exception, which is why the tests build it inside a try.
  explicit dotreader(const std::string& text) : s(text) {
    expectword("digraph");
    id();
    expect("{");
    while (!peek("}")) {
      statement();
      expect(";");
    }
    expect("}");
    skipblanks();
    if (pos != s.size()) fail("text after the graph");
  }

  /// A label as Graphviz shows it: \\ is a backslash, \n \l \r end a line;
  /// the substitutions \N \G \E \T \H \L must not occur.
  static std::string label(const std::string& value) {
    // Works on what quoted() returns. The name a\b is written as a\\b, quoted() keeps both
    // backslashes, and here the pair becomes one again.
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
      // A backslash in the last place has nothing to escape and stands for itself.
      if (value[i] != '\\' || i + 1 == value.size()) {
        out += value[i];
        continue;
      }
      char c = value[++i];
      // A writer that forgot to double a backslash is caught here: the name x\N would be written
      // as it is, and Graphviz would put the node's name in place of \N.
      if (std::string("NGETHL").find(c) != std::string::npos)
        throw std::runtime_error(std::string("substitution \\") + c + " in a label");
      out += c == 'n' || c == 'l' || c == 'r' ? '\n' : c;
    }
    return out;
  }

 private:
  // A copy, so the reader does not depend on the life of the string it was given.
  const std::string s;
  std::size_t pos = 0;

  // pos may stand at the end of s but not beyond it, or substr would throw out_of_range in place
  // of this message.
  [[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + " at offset " + std::to_string(pos) + ": " +
                             s.substr(pos, 20));
  }
  void skipblanks() {
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  }
  // Moves pos over blanks even when the token does not match. It compares only a prefix, so it
  // suits punctuation; words go through expectword, which reads a whole id first.
  bool peek(const std::string& token) {
    skipblanks();
    return s.compare(pos, token.size(), token) == 0;
  }
  void expect(const std::string& token) {
    if (!peek(token)) fail("expected " + token);
    // peek has already brought pos to the token itself, so its length is all there is to skip.
    pos += token.size();
  }
  void expectword(const std::string& word) {
    if (id() != word) fail("expected " + word);
  }
  // A digit may not come first, so names such as 1e5 and -1 are accepted only in quotes.
  static bool namechar(char c, bool first) {
    return c == '_' || std::isalpha(static_cast<unsigned char>(c)) ||
           (!first && std::isdigit(static_cast<unsigned char>(c)));
  }
  /// `keyword`: the id was a bare word (only those can be keywords).
  std::string id(bool* keyword = nullptr) {
    skipblanks();
    // Cleared before the quoted branch returns, so that a node called "node" is not taken for the
    // keyword.
    if (keyword != nullptr) *keyword = false;
    if (pos < s.size() && s[pos] == '"') return quoted();
    if (keyword != nullptr) *keyword = true;
    std::size_t start = pos;
    while (pos < s.size() && namechar(s[pos], pos == start)) ++pos;
    if (pos == start) fail("expected an id");
    return s.substr(start, pos - start);
  }
  // Starts on the opening quote and leaves pos just behind the closing one.
  std::string quoted() {
    std::string v;
    for (++pos; pos < s.size(); ++pos) {
      char c = s[pos];
      if (c == '"') {
        ++pos;
        return v;
      }
      if (c == '\\' && pos + 1 < s.size()) {
        char n = s[pos + 1];
        // An escaped quote gives the bare quote; an escaped line end gives nothing.
        if (n == '"' || n == '\n') {
          ++pos;
          if (n == '"') v += '"';
          continue;
        }
        // The pair is taken in one step. Otherwise the second backslash of "end\\" would seem to
        // escape the closing quote, and the string would run on.
        if (n == '\\') {
          ++pos;
          // Both are kept, so that label() can tell a backslash that was written double from one
          // that begins an escape.
          v += "\\\\";
          continue;
        }
      }
      // A backslash before any other character comes here too and stays, with that character
      // following in the next round.
      v += c;
    }
    fail("unterminated string");
  }
  std::map<std::string, std::string> attrs() {
    std::map<std::string, std::string> a;
    expect("[");
    while (!peek("]")) {
      // The comma is asked for only once an attribute has been read, so the list may be empty but
      // may not begin with one.
      if (!a.empty()) expect(",");
      std::string key = id();
      expect("=");
      if (!a.emplace(key, id()).second) fail("attribute given twice");
    }
    expect("]");
    return a;
  }
  void statement() {
    bool bare = false;
    std::string first = id(&bare);
    // Defaults such as node [shape=box] are checked for their syntax and then dropped: they show
    // up neither in nodes nor in the attributes of a node.
    if (bare && (first == "graph" || first == "node" || first == "edge")) {
      attrs();
      return;
    }
    std::vector<std::string> chain{first};
    while (peek("->")) {
      expect("->");
      chain.push_back(id());
    }
    std::map<std::string, std::string> a;
    if (peek("[")) a = attrs();
    // A single id declares a node. Edges declare none, so nodes and order hold just what the
    // writer declared itself, and a second declaration is an error.
    if (chain.size() == 1) {
      if (nodes.count(first) != 0) fail("node declared twice: " + first);
      nodes[first] = a;
      order.push_back(first);
      return;
    }
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) edges.push_back({chain[i], chain[i + 1], a});
  }
};

class dotgraphtest : public enginetest {
 protected:
  // Builds the plan and its text inside the capture, so that an exit while planning becomes a test
  // failure with the error output. It uses EXPECT because gtest's ASSERT macros need a function
  // that returns void.
  std::string graphof(const std::vector<std::string>& goals) {
    std::string text;
    outcome o = runcaptured(fresh->run, [&] { text = dotgraph(makeplan(fresh->run, goals)); });
    EXPECT_FALSE(o.exited) << o.err;
    return text;
  }
};

}  // namespace

TEST_F(dotgraphtest, AwkwardNamesReadBackAsThemselves) {
  // Names that would break an unquoted or badly quoted text: keywords, an arrow, punctuation,
  // numbers, blanks, and backslashes before quotes, before letters and at the end.
  const std::vector<std::string> names = {
      "plain.obj",  "a\\b",        "end\\",        "\"quoted\"", "q\\\"x", "two  blanks",
      "x\\N\\n\\l", "digraph",     "node",         "a->b",       "{[;=]}", "c:\\dos\\x.obj",
      "\\\\",       "\\\"\\\"\\", "caf\xc3\xa9.c", "-1",         "1e5",    "",
  };
  plan p;
  for (const std::string& name : names) {
    plannode& n = p.nodes.emplace_back();
    n.name = name;
    n.kind = plankind::commands;
    n.hasrule = true;
    n.time = 100;
  }
  // The first node needs all the others in order, so edge i must lead to the node declared at i +
  // 1.
  for (std::size_t i = 1; i < names.size(); ++i) p.nodes[0].deps.push_back(i);
  // Node 1 has no dependencies, so its source gets an edge of its own, and the rule's name on it
  // is quoted like any other text.
  p.nodes[1].source = 2;
  p.nodes[1].via = ".\"c\\.obj";
  p.goals.push_back(0);

  const std::string text = dotgraph(p);
  std::unique_ptr<dotreader> dot;
  try {
    dot = std::make_unique<dotreader>(text);
  } catch (const std::runtime_error& e) {
    FAIL() << e.what() << "\n" << text;
  }
  ASSERT_EQ(dot->order.size(), names.size()) << text;
  std::set<std::string> ids(dot->order.begin(), dot->order.end());
  EXPECT_EQ(ids.size(), names.size()) << "two names share an id";
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(dotreader::label(dot->nodes[dot->order[i]].at("label")), names[i]);
  }
  // The dependencies of the first node, then the dashed source edge.
  ASSERT_EQ(dot->edges.size(), names.size());
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    EXPECT_EQ(dot->edges[i].from, dot->order[0]);
    EXPECT_EQ(dot->edges[i].to, dot->order[i + 1]);
  }
  const dotreader::edge& source = dot->edges.back();
  EXPECT_EQ(source.from, dot->order[1]);
  EXPECT_EQ(source.to, dot->order[2]);
  EXPECT_EQ(source.attrs.at("style"), "dashed");
  EXPECT_EQ(dotreader::label(source.attrs.at("label")), ".\"c\\.obj");
}

TEST_F(dotgraphtest, SmallBuildAsAWhole) {
  // One build with each kind of node and edge. main.c is both a dependency and the source, so its
  // solid edge carries the rule; util.asm is only a source, so its edge is dashed. stamp has a
  // rule without commands: a box, but not filled.
  read(".SUFFIXES: .asm .c .obj\n.c.obj:\n\tcc $<\n.asm.obj:\n\tasm $<\n"
       "prog : main.obj util.obj stamp\n\tlink\nmain.obj : main.c main.h\nstamp :\n");
  fs.create("prog", 500);
  fs.create("main.c", 100);
  // Newer than main.c and main.h by its time; it is out of date only because -W makes main.h count
  // as just made. util.obj is out of date by its time, 200 against 300.
  fs.create("main.obj", 200);
  fs.create("main.h", 100);
  fs.create("util.asm", 300);
  fs.create("util.obj", 200);
  fs.create("stamp", 400);
  const char* words[] = {"-W", "main.h"};
  parseargs(fresh->run, 2, words);
  EXPECT_EQ(graphof({"prog"}),
            "digraph mk392 {\n"
            "\tnode [shape=box];\n"
            "\t\"prog\" [label=\"prog\", style=filled, fillcolor=\"#f4a0a0\"];\n"
            "\t\"main.obj\" [label=\"main.obj\", style=filled, fillcolor=\"#f4a0a0\"];\n"
            "\t\"main.c\" [label=\"main.c\", shape=ellipse];\n"
            "\t\"main.h\" [label=\"main.h\", style=filled, fillcolor=\"#a0c4f4\"];\n"
            "\t\"util.obj\" [label=\"util.obj\", style=filled, fillcolor=\"#f4a0a0\"];\n"
            "\t\"util.asm\" [label=\"util.asm\", shape=ellipse];\n"
            "\t\"stamp\" [label=\"stamp\"];\n"
            "\t\"prog\" -> \"main.obj\";\n"
            "\t\"prog\" -> \"util.obj\";\n"
            "\t\"prog\" -> \"stamp\";\n"
            "\t\"main.obj\" -> \"main.c\" [label=\".c.obj\"];\n"
            "\t\"main.obj\" -> \"main.h\";\n"
            "\t\"util.obj\" -> \"util.asm\" [style=dashed, label=\".asm.obj\"];\n"
            "}\n");
}

TEST_F(dotgraphtest, DefaultIsOneNodeForAllItMakes) {
  // No node of the plan is called .DEFAULT, so the writer adds one, once, however many targets
  // lead to it. io.lib exists and is still expected among them.
  read("prog : rt.lib io.lib gone\n\tlink\n.DEFAULT:\n\tfetch $@\n");
  fs.create("prog", 500);
  fs.create("io.lib", 100);
  EXPECT_EQ(graphof({"prog"}),
            "digraph mk392 {\n"
            "\tnode [shape=box];\n"
            "\t\"prog\" [label=\"prog\", style=filled, fillcolor=\"#f4a0a0\"];\n"
            "\t\"rt.lib\" [label=\"rt.lib\", style=filled, fillcolor=\"#f4a0a0\"];\n"
            "\t\"io.lib\" [label=\"io.lib\", style=filled, fillcolor=\"#f4a0a0\"];\n"
            "\t\"gone\" [label=\"gone\", style=filled, fillcolor=\"#f4a0a0\"];\n"
            "\t\".DEFAULT\" [label=\".DEFAULT\", shape=plaintext];\n"
            "\t\"prog\" -> \"rt.lib\";\n"
            "\t\"prog\" -> \"io.lib\";\n"
            "\t\"prog\" -> \"gone\";\n"
            "\t\"rt.lib\" -> \".DEFAULT\" [style=dotted];\n"
            "\t\"io.lib\" -> \".DEFAULT\" [style=dotted];\n"
            "\t\"gone\" -> \".DEFAULT\" [style=dotted];\n"
            "}\n");
}

TEST_F(dotgraphtest, OnlyWhatTheGoalsReachAndEachEdgeOnce) {
  // x.h is named twice but gets one edge, and other is left out because x.obj is the goal and does
  // not need it.
  read(".SUFFIXES: .asm .c .obj\n.c.obj:\n\tcc $<\n.asm.obj:\n\tasm $<\n"
       "x.obj : x.h x.h\nother : x.obj\n\tnever\n");
  fs.create("x.c", 100);
  fs.create("x.h", 300);  // out of date: the missing x.asm is tried first
  std::string text = graphof({"x.obj"});
  EXPECT_EQ(text,
            "digraph mk392 {\n"
            "\tnode [shape=box];\n"
            "\t\"x.obj\" [label=\"x.obj\", style=filled, fillcolor=\"#f4a0a0\"];\n"
            "\t\"x.h\" [label=\"x.h\", shape=ellipse];\n"
            "\t\"x.c\" [label=\"x.c\", shape=ellipse];\n"
            "\t\"x.obj\" -> \"x.h\";\n"
            "\t\"x.obj\" -> \"x.c\" [style=dashed, label=\".c.obj\"];\n"
            "}\n");
  // Without goals nothing is reached, and just the frame of the graph is left.
  EXPECT_EQ(graphof({}), "digraph mk392 {\n\tnode [shape=box];\n}\n");
}

TEST_F(dotgraphtest, ALargeGraphComesInPiecesThatMakeTheWholeText) {
  // Enough nodes for many pieces; a dependency named twice, and sources.
  plan p;
  // The node lines alone, near 50 bytes each, come to about 300,000 bytes, more than four pieces
  // of 64 * 1024.
  constexpr std::size_t count = 6000;
  for (std::size_t i = 0; i < count; ++i) {
    plannode& n = p.nodes.emplace_back();
    // Every seventh name holds quotes and a backslash, so both ways of appendquoted, whole and
    // piece by piece, are used.
    n.name = "obj/part" + std::to_string(i) + (i % 7 == 0 ? "\\\"x\".obj" : ".obj");
    n.kind = i == 0 ? plankind::commands : plankind::suffix;
    n.hasrule = i == 0;
    n.time = 100;
    if (i != 0) p.nodes[0].deps.push_back(i);
  }
  p.nodes[0].deps.push_back(1);
  for (std::size_t i = 1; i < count; i += 2) {
    // Odd nodes have the next node as their source; the last, 5999, has none after it and takes 1.
    p.nodes[i].source = i + 1 < count ? i + 1 : 1;
    p.nodes[i].via = ".c.obj";
  }
  p.goals.push_back(0);

  std::vector<std::string> pieces;
  // Each piece is copied, because the view is of a buffer that the writer clears after the call.
  dotgraph(p, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
  ASSERT_GT(pieces.size(), 4u);
  std::string joined;
  for (const std::string& piece : pieces) {
    EXPECT_FALSE(piece.empty());
    EXPECT_EQ(piece.back(), '\n');  // a piece ends with a whole line
    joined += piece;
  }
  const std::string text = dotgraph(p);
  ASSERT_EQ(joined, text);
  std::unique_ptr<dotreader> dot;
  try {
    dot = std::make_unique<dotreader>(text);
  } catch (const std::runtime_error& e) {
    FAIL() << e.what();
  }
  EXPECT_EQ(dot->order.size(), count);
  // count - 1 dependencies of the goal (the repeat drawn once), and a
  // source edge for every second node.
  EXPECT_EQ(dot->edges.size(), (count - 1) + count / 2);
}
