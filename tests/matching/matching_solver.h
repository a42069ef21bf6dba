#pragma once
// An independent Matching solver for tests. It shares nothing with the deal
// generator: covering comes from the card table's own test of the cards in
// play, and the stock is a bag of numbers (turns and recycles bring up any
// stock card, and a card from the stock never uncovers anything). A memoised
// depth-first search; running out of its budget counts as a failure.
#include <algorithm>
#include <array>
#include <bitset>
#include <string>
#include <unordered_set>
#include <vector>

#include "modes/matching/gamemodematching.h"

namespace matchingtest {

enum class TOutcome { Cleared, Stuck, OutOfBudget };

class TSolver {
 public:
  static constexpr int MaxCards = 192;

  explicit TSolver(const TGameModeMatching& mode) {
    const TCardList& layout = *mode.Cards;
    for (const auto& card : layout) {
      numbers_.push_back(card->CardNumber);
      above_.emplace_back();
      for (const auto& top : card->GetAllCardsOnTop()) above_.back().push_back(layout.IndexOf(top.get()));
    }
    below_.resize(above_.size());
    for (size_t i = 0; i < above_.size(); ++i)
      for (int j : above_[i]) below_[static_cast<size_t>(j)].push_back(static_cast<int>(i));
    stock_.fill(0);
    for (const auto& card : mode.Stock->Cards) ++stock_[static_cast<size_t>(card->CardNumber)];
  }

  TOutcome Solve(long budget) {
    budget_ = budget;
    std::bitset<MaxCards> left;
    for (size_t i = 0; i < numbers_.size(); ++i) left.set(i);
    const bool ok = Search(left, stock_);
    if (budget_ < 0) return TOutcome::OutOfBudget;
    return ok ? TOutcome::Cleared : TOutcome::Stuck;
  }

 private:
  using TBag = std::array<int, 14>;

  bool Free(const std::bitset<MaxCards>& left, int i) const {
    for (int j : above_[static_cast<size_t>(i)])
      if (left.test(static_cast<size_t>(j))) return false;
    return true;
  }

  // A number whose remaining cards are all within reach (free on the layout
  // or in the stock) can be cleared at once: taking cards off only uncovers
  // others, and those cards wait for nothing. Done until nothing changes.
  void TakeSafePairs(std::bitset<MaxCards>& left, TBag& bag) const {
    for (bool changed = true; changed;) {
      changed = false;
      for (int n = 1; n <= 13; ++n) {
        int remaining = bag[static_cast<size_t>(n)], reachable = remaining;
        std::vector<size_t> free;
        for (size_t i = 0; i < numbers_.size(); ++i)
          if (left.test(i) && numbers_[i] == n) {
            ++remaining;
            if (Free(left, static_cast<int>(i))) free.push_back(i);
          }
        reachable += static_cast<int>(free.size());
        if (remaining == 0 || reachable != remaining || remaining % 2 != 0 || free.empty()) continue;
        for (size_t i : free) left.reset(i);
        bag[static_cast<size_t>(n)] = 0;
        changed = true;
      }
    }
  }

  bool Search(std::bitset<MaxCards> left, TBag bag) {
    TakeSafePairs(left, bag);
    if (left.none()) return true;
    if (--budget_ < 0) return false;
    std::string key = left.to_string();
    for (int n : bag) key += static_cast<char>('A' + n);
    if (!failed_.insert(key).second) return false;
    std::vector<int> free;
    for (size_t i = 0; i < numbers_.size(); ++i)
      if (left.test(i) && Free(left, static_cast<int>(i))) free.push_back(static_cast<int>(i));
    // Moves, those that uncover the most cards first; -1 stands for the stock.
    struct TMove {
      int A, B, Gain;
    };
    std::vector<TMove> moves;
    auto gain = [&](int i) {
      int g = 0;
      for (int j : below_[static_cast<size_t>(i)]) g += left.test(static_cast<size_t>(j));
      return g;
    };
    for (size_t a = 0; a < free.size(); ++a) {
      const int n = numbers_[static_cast<size_t>(free[a])];
      for (size_t b = a + 1; b < free.size(); ++b)
        if (numbers_[static_cast<size_t>(free[b])] == n) moves.push_back({free[a], free[b], gain(free[a]) + gain(free[b])});
      if (bag[static_cast<size_t>(n)] > 0) moves.push_back({free[a], -1, gain(free[a])});
    }
    std::stable_sort(moves.begin(), moves.end(), [](const TMove& x, const TMove& y) { return x.Gain > y.Gain; });
    for (const TMove& move : moves) {
      auto next = left;
      TBag rest = bag;
      next.reset(static_cast<size_t>(move.A));
      if (move.B >= 0)
        next.reset(static_cast<size_t>(move.B));
      else
        --rest[static_cast<size_t>(numbers_[static_cast<size_t>(move.A)])];
      if (Search(next, rest)) return true;
      if (budget_ < 0) return false;
    }
    return false;
  }

  std::vector<int> numbers_;
  std::vector<std::vector<int>> above_, below_;
  TBag stock_{};
  long budget_ = 0;
  std::unordered_set<std::string> failed_;
};

}  // namespace matchingtest
