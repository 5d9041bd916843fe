#include "s_mem.h"

#include <deque>

#include "s_list.h"

namespace {

/// A deque keeps the address of every node stable while it grows.
std::deque<strnode>& nodes() {
  static std::deque<strnode> store;
  return store;
}

}  // namespace

strnode* mem_node(const std::string& text) {
  nodes().push_back(strnode{nullptr, text});
  return &nodes().back();
}

void mem_reset() { nodes().clear(); }
