// The dependency graph of a plan in the DOT language of Graphviz.
#include "dotgraph.h"

#include <unordered_set>
#include <vector>

namespace {

// Writes a plan as DOT text in two passes over the nodes that the goals reach: first a line for
// each node with its look, then the edges to its dependencies and its source. The quoted name
// identifies a node in both passes. Both go by node number, so the same plan gives the same text.
const char fallbackname[] = ".DEFAULT";

/// The nodes the goals reach, as flags by node number.
std::vector<bool> reached(const plan& p) {
  std::vector<bool> seen(p.nodes.size(), false);
  std::vector<std::size_t> todo(p.goals.rbegin(), p.goals.rend());
  while (!todo.empty()) {
    std::size_t n = todo.back();
    todo.pop_back();
    // A node can be put on the list several times before its turn comes. This check also ends the
    // walk when dependencies form a circle.
    if (seen[n]) continue;
    seen[n] = true;
    const plannode& node = p.nodes[n];
    if (node.source != nonode) todo.push_back(node.source);
    for (auto d = node.deps.rbegin(); d != node.deps.rend(); ++d) todo.push_back(*d);
  }
  return seen;
}

std::string attributes(const plannode& n) {
  std::string a = "label=" + dotquote(n.name);
  if (n.kind == plankind::none && !n.hasrule) a += ", shape=ellipse";
  /// Red: commands a run would start (a rule without commands that is out
  /// of date starts none).
  if (n.runs) {
    a += ", style=filled, fillcolor=\"#f4a0a0\"";
  } else if (n.kind == plankind::justmade) {
    a += ", style=filled, fillcolor=\"#a0c4f4\"";
  } else if (n.time == NOTIME) {
    // Comes last, so a missing file whose commands would run is red and not dashed.
    a += ", style=dashed";
  }
  return a;
}

}  // namespace

std::string dotquote(const std::string& text) {
  std::string q = "\"";
  for (char c : text) {
    // The name obj\a.obj is written as obj\\a.obj, since a label would take a single backslash as
    // the start of an escape.
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  q += '"';
  return q;
}

std::string dotgraph(const plan& p) {
  const std::vector<bool> seen = reached(p);
  bool fallback = false, fallbacknode = false;
  std::string out = "digraph mk392 {\n\tnode [shape=box];\n";
  for (std::size_t i = 0; i < p.nodes.size(); ++i) {
    if (!seen[i]) continue;
    const plannode& n = p.nodes[i];
    out += "\t" + dotquote(n.name) + " [" + attributes(n) + "];\n";
    if (n.kind == plankind::fallback) fallback = true;
    if (n.name == fallbackname) fallbacknode = true;
  }
  // When the plan has a reached node of this name, it already has its line, and a second one would
  // change its look.
  if (fallback && !fallbacknode)
    out += "\t" + dotquote(fallbackname) + " [label=" + dotquote(fallbackname) +
           ", shape=plaintext];\n";

  for (std::size_t i = 0; i < p.nodes.size(); ++i) {
    if (!seen[i]) continue;
    const plannode& n = p.nodes[i];
    const std::string from = "\t" + dotquote(n.name) + " -> ";
    const std::string via = n.source != nonode ? " [label=" + dotquote(n.via) + "]" : "";
    bool sourcedrawn = false;
    std::unordered_set<std::size_t> drawn;
    for (std::size_t d : n.deps) {
      // A dependency listed twice gets one edge.
      if (!drawn.insert(d).second) continue;
      out += from + dotquote(p.nodes[d].name);
      if (d == n.source) {
        out += via;
        sourcedrawn = true;
      }
      out += ";\n";
    }
    // A source that is not among the dependencies has no edge yet, so it gets a dashed one of its
    // own.
    if (n.source != nonode && !sourcedrawn)
      out += from + dotquote(p.nodes[n.source].name) + " [style=dashed, label=" +
             dotquote(n.via) + "];\n";
    if (n.kind == plankind::fallback) out += from + dotquote(fallbackname) + " [style=dotted];\n";
  }
  out += "}\n";
  return out;
}
