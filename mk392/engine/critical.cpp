// The longest ways of a plan.
#include "critical.h"

#include <algorithm>
#include <cstdint>

#include "records.h"
#include "trace.h"

namespace {

/// The number of commands that would run for node `n`.
std::size_t commandcount(enginerun& run, const plannode& n) {
  const rule* r = planrule(run, n);
  // A node without a rule counts as one command, so that it still gets a weight; a rule with an
  // empty command list counts 0.
  return r != nullptr ? r->cmds.size() : 1;
}

}  // namespace

// Works in two passes, because the average is final only when every known time has been added.
// With 6 seconds known for 3 commands in all, a command takes 2, and an unknown target of 2
// commands weighs 4.
std::vector<double> planweights(enginerun& run, const plan& p, const commandtimes* known) {
  std::vector<double> weight(p.nodes.size(), 0.0);
  std::vector<std::size_t> unknown;
  double seconds = 0;
  std::size_t counted = 0;
  for (std::size_t i = 0; i < p.nodes.size(); ++i) {
    const plannode& n = p.nodes[i];
    if (!n.runs) continue;
    const double t = known != nullptr ? known->lasttime(n.name) : -1;
    // A known time of 0 is still known: its commands count in the average and pull it down.
    if (t >= 0) {
      weight[i] = t;
      seconds += t;
      counted += commandcount(run, n);
    } else {
      unknown.push_back(i);
    }
  }
  /// A target nothing is known of weighs what its commands took on the
  /// average elsewhere, so that known and unknown compare.
  const double percommand = counted > 0 && seconds > 0 ? seconds / static_cast<double>(counted) : 1.0;
  for (std::size_t i : unknown)
    weight[i] = percommand * static_cast<double>(commandcount(run, p.nodes[i]));
  return weight;
}

planpaths longestways(const plan& p, const std::vector<double>& weight) {
  const std::size_t count = p.nodes.size();
  /// The nodes with what they need before the nodes that need them, by a
  /// walk of its own stack (a chain of any depth).
  std::vector<std::size_t> order;
  order.reserve(count);
  // A node is marked when it is pushed, not when it is done, so one that many others need still
  // enters order once.
  std::vector<unsigned char> seen(count, 0);
  struct frame {
    std::size_t node, next;
  };
  std::vector<frame> stack;
  // Lists a node's needs by number: the dependencies, then the source as one more. The end has its
  // own mark, nonode - 1, since nonode stands for a missing source.
  auto needs = [&p](std::size_t n, std::size_t k) -> std::size_t {
    const plannode& node = p.nodes[n];
    if (k < node.deps.size()) return node.deps[k];
    if (k == node.deps.size() && node.source != nonode) return node.source;
    return nonode - 1;  // no more
  };
  for (std::size_t root = 0; root < count; ++root) {
    if (seen[root] != 0) continue;
    seen[root] = 1;
    stack.push_back({root, 0});
    while (!stack.empty()) {
      frame& f = stack.back();
      const std::size_t d = needs(f.node, f.next);
      if (d == nonode - 1) {
        order.push_back(f.node);
        stack.pop_back();
        continue;
      }
      // Must come before the push, which may move the frames and leave f dangling.
      ++f.next;
      if (d < count && seen[d] == 0) {
        seen[d] = 1;
        stack.push_back({d, 0});
      }
    }
  }
  planpaths ways;
  // Each way starts as the node's own weight; nodes beyond the end of weight get 0.
  ways.remaining.assign(weight.begin(), weight.end());
  ways.remaining.resize(count, 0.0);
  ways.next.assign(count, nonode);
  /// From the goals down: a node's way is final before what it needs is
  /// looked at.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const std::size_t m = *it;
    const double through = ways.remaining[m];
    for (std::size_t k = 0;; ++k) {
      const std::size_t n = needs(m, k);
      if (n == nonode - 1) break;
      if (n >= count || n == m) continue;
      const double w = n < weight.size() ? weight[n] : 0.0;
      // The second test is for rounding: 1e20 + 1 is 1e20 again, so the way is no longer, yet next
      // must be set or the chain would break off here. A way of 0 sets no next.
      if (w + through > ways.remaining[n] ||
          (ways.next[n] == nonode && w + through == ways.remaining[n] && through > 0)) {
        ways.remaining[n] = w + through;
        ways.next[n] = m;
      }
    }
  }
  return ways;
}

std::vector<std::size_t> criticalpath(const planpaths& ways, const std::vector<double>& weight) {
  std::size_t start = nonode;
  for (std::size_t i = 0; i < ways.remaining.size(); ++i) {
    // A file of weight 0 has the same way as the node it leads to; only nodes with weight may
    // start the path. Of equal ways the lowest index wins.
    if (i >= weight.size() || weight[i] <= 0) continue;
    if (start == nonode || ways.remaining[i] > ways.remaining[start]) start = i;
  }
  std::vector<std::size_t> chain;
  // Nodes without weight are left out of the chain, but the walk still goes through them.
  for (std::size_t n = start; n != nonode; n = ways.next[n])
    if (n < weight.size() && weight[n] > 0) chain.push_back(n);
  return chain;
}

void buildranks::work() {
  if (planned) return;
  planned = true;
  p = planahead(run, goals);
  ranks = longestways(p, planweights(run, p, known)).remaining;
  nodeof.reserve(p.nodes.size());
  // The keys are views of the names in p, so p must not change once they are entered.
  for (std::size_t i = 0; i < p.nodes.size(); ++i) nodeof.emplace(p.nodes[i].name, i);
}

const plan& buildranks::ahead() {
  work();
  return p;
}

double buildranks::rank(const std::string& target) {
  work();
  auto it = nodeof.find(target);
  return it != nodeof.end() ? ranks[it->second] : 0.0;
}

void buildranks::tracecritical(tracer& t) {
  work();
  std::vector<double> took(p.nodes.size(), 0.0);
  for (std::size_t i = 0; i < p.nodes.size(); ++i) {
    // These weights are in the unit of t.spent, not the seconds of planweights, and the total
    // handed on below keeps that unit.
    const std::int64_t us = t.spent(p.nodes[i].name);
    if (us > 0) took[i] = static_cast<double>(us);
  }
  const planpaths ways = longestways(p, took);
  const std::vector<std::size_t> chain = criticalpath(ways, took);
  std::vector<std::string> names;
  names.reserve(chain.size());
  for (std::size_t n : chain) names.push_back(p.nodes[n].name);
  t.critical(names, chain.empty() ? 0 : static_cast<std::int64_t>(ways.remaining[chain.front()]));
}
