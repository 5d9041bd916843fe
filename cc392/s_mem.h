// Storage of the run: list nodes live until the run ends.
#ifndef CC392_S_MEM_H
#define CC392_S_MEM_H

#include <string>

struct strnode;

/// A fresh list node holding a copy of `text`. Nodes are never given back
/// during a run (lists share them); mem_reset releases them all at once.
strnode* mem_node(const std::string& text);

/// Releases every node of the run (a new run in the same process, tests).
void mem_reset();

#endif
