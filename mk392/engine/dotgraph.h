// The dependency graph of a plan in the DOT language of Graphviz.
#ifndef MK392_DOTGRAPH_H
#define MK392_DOTGRAPH_H

#include <functional>
#include <string>
#include <string_view>

#include "plan.h"

/// `text` as a quoted DOT string: '"' and '\' get a backslash in front, so
/// the string is the same as a node's id and, shown as a label, reads as
/// `text` itself.
std::string dotquote(const std::string& text);

/// The nodes that the goals reach (through dependencies and suffix-rule
/// sources) in plan order, then the edges from each of them: a solid edge
/// to each dependency, a dashed one to a suffix rule's source (labelled
/// with the rule; on the dependency's edge when the source is one), a
/// dotted one to ".DEFAULT". Targets with a rule or a way to be made are
/// boxes, other files ellipses; out-of-date nodes are filled red, -W
/// targets blue, missing files dashed.
std::string dotgraph(const plan& p);
/// The same text, handed to `write` in pieces as it is made.
void dotgraph(const plan& p, const std::function<void(std::string_view)>& write);

#endif
