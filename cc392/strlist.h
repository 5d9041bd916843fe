// Ordered lists of strings; lists may share their tail nodes.
#ifndef CC392_STRLIST_H
#define CC392_STRLIST_H

#include <deque>
#include <string>
#include <vector>

struct strnode {
  strnode* next;
  std::string text;
};

/// A list is held by its head; an empty list has no first node.
struct strlist {
  strnode* head = nullptr;
};

/// Where the nodes of a run's lists live. Lists share nodes, so none is
/// given back while the store lives; a deque keeps the address of every
/// node stable while it grows.
struct liststore {
  std::deque<strnode> nodes;
};

/// Appends a node of `store` with a private copy of `text`; returns the
/// node.
strnode* list_add(liststore& store, strlist& list, const std::string& text);

/// Makes the end of `list` refer to the first node of `other`. Nothing is
/// copied: from there on both lists share the nodes.
void list_join(strlist& list, const strlist& other);

/// The number of nodes.
int list_count(const strlist& list);

/// The texts of the list, in order (for building vectors and for tests).
std::vector<std::string> list_words(const strlist& list);

#endif
