#include "strlist.h"

namespace {

/// The slot that refers to the first node after the end of `list`.
strnode** list_end(strlist& list) {
  strnode** slot = &list.head;
  while (*slot != nullptr) slot = &(*slot)->next;
  return slot;
}

}  // namespace

strnode* list_add(liststore& store, strlist& list, const std::string& text) {
  strnode* node = &store.nodes.emplace_back(strnode{nullptr, text});
  *list_end(list) = node;
  return node;
}

void list_join(strlist& list, const strlist& other) {
  strnode** slot = list_end(list);
  // Joining a list to itself would close a loop.
  if (other.head != nullptr && slot != &other.head) {
    for (strnode* n = list.head; n != nullptr; n = n->next)
      if (n == other.head) return;
    *slot = other.head;
  }
}

int list_count(const strlist& list) {
  int count = 0;
  for (const strnode* n = list.head; n != nullptr; n = n->next) ++count;
  return count;
}

std::vector<std::string> list_words(const strlist& list) {
  std::vector<std::string> words;
  for (const strnode* n = list.head; n != nullptr; n = n->next)
    words.push_back(n->text);
  return words;
}
