// The dependency graph of a plan in the DOT language of Graphviz.
#include "dotgraph.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

const char fallbackname[] = ".DEFAULT";

/// The nodes the goals reach, as flags by node number.
std::vector<bool> reached(const plan& p) {
  std::vector<bool> seen(p.nodes.size(), false);
  std::vector<std::size_t> todo(p.goals.rbegin(), p.goals.rend());
  while (!todo.empty()) {
    std::size_t n = todo.back();
    todo.pop_back();
    if (seen[n]) continue;
    seen[n] = true;
    const plannode& node = p.nodes[n];
    if (node.source != nonode) todo.push_back(node.source);
    for (auto d = node.deps.rbegin(); d != node.deps.rend(); ++d) todo.push_back(*d);
  }
  return seen;
}

/// Appends `text` quoted as dotquote gives it: a name without '"' and '\'
/// goes in as one piece.
void appendquoted(std::string& out, std::string_view text) {
  out += '"';
  /// Most names hold neither: two scans of the whole name find that.
  if (std::memchr(text.data(), '"', text.size()) == nullptr &&
      std::memchr(text.data(), '\\', text.size()) == nullptr) {
    out.append(text.data(), text.size());
    out += '"';
    return;
  }
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '"' && c != '\\') continue;
    out.append(text, from, i - from);
    out += '\\';
    out += c;
    from = i + 1;
  }
  out.append(text, from, text.size() - from);
  out += '"';
}

void appendattributes(std::string& out, const plannode& n) {
  out += "label=";
  appendquoted(out, n.name);
  if (n.kind == plankind::none && !n.hasrule) out += ", shape=ellipse";
  /// Red: commands a run would start (a rule without commands that is out
  /// of date starts none).
  if (n.runs) {
    out += ", style=filled, fillcolor=\"#f4a0a0\"";
  } else if (n.kind == plankind::justmade) {
    out += ", style=filled, fillcolor=\"#a0c4f4\"";
  } else if (n.time == NOTIME) {
    out += ", style=dashed";
  }
}

}  // namespace

std::string dotquote(const std::string& text) {
  std::string q;
  q.reserve(text.size() + 2);
  appendquoted(q, text);
  return q;
}

std::string dotgraph(const plan& p) {
  std::string text;
  dotgraph(p, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

void dotgraph(const plan& p, const std::function<void(std::string_view)>& write) {
  const std::vector<bool> seen = reached(p);
  bool fallback = false, fallbacknode = false;
  /// The text goes out in pieces of about this size, so that a graph of
  /// any size takes the same room.
  constexpr std::size_t piece = 64 * 1024;
  std::string out;
  out.reserve(2 * piece);
  auto flush = [&](std::size_t above) {
    if (out.size() <= above) return;
    write(out);
    out.clear();
  };
  out += "digraph mk392 {\n\tnode [shape=box];\n";
  for (std::size_t i = 0; i < p.nodes.size(); ++i) {
    if (!seen[i]) continue;
    const plannode& n = p.nodes[i];
    out += '\t';
    appendquoted(out, n.name);
    out += " [";
    appendattributes(out, n);
    out += "];\n";
    flush(piece);
    if (n.kind == plankind::fallback) fallback = true;
    if (n.name == fallbackname) fallbacknode = true;
  }
  if (fallback && !fallbacknode) {
    out += '\t';
    appendquoted(out, fallbackname);
    out += " [label=";
    appendquoted(out, fallbackname);
    out += ", shape=plaintext];\n";
  }

  /// drawnby[d] - 1: the last node whose edge to d was drawn, so that a
  /// dependency named twice gets one edge, at no cost per node.
  std::vector<std::size_t> drawnby(p.nodes.size(), 0);
  std::string from;
  for (std::size_t i = 0; i < p.nodes.size(); ++i) {
    if (!seen[i]) continue;
    const plannode& n = p.nodes[i];
    from.clear();
    from += '\t';
    appendquoted(from, n.name);
    from += " -> ";
    bool sourcedrawn = false;
    for (std::size_t d : n.deps) {
      if (drawnby[d] == i + 1) continue;
      drawnby[d] = i + 1;
      out += from;
      appendquoted(out, p.nodes[d].name);
      if (d == n.source) {
        out += " [label=";
        appendquoted(out, n.via);
        out += ']';
        sourcedrawn = true;
      }
      out += ";\n";
      flush(piece);
    }
    if (n.source != nonode && !sourcedrawn) {
      out += from;
      appendquoted(out, p.nodes[n.source].name);
      out += " [style=dashed, label=";
      appendquoted(out, n.via);
      out += "];\n";
    }
    if (n.kind == plankind::fallback) {
      out += from;
      appendquoted(out, fallbackname);
      out += " [style=dotted];\n";
    }
  }
  out += "}\n";
  flush(0);
}
