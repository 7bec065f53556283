// Numbered local labels (1, 2, 10:) and their references 1B / 1F. The list is
// filled in pass 1; later passes find the same statements by their running
// statement number.
#include <climits>

#include "driver/driver.h"
#include "expr/expr.h"
#include "source/source.h"
#include "tables/tables.h"

CLocalLabelTable LocalLabelTable;

int ScanLabelNumber(const char*& p) {
  int number = 0;
  for (; IsDigit(*p); ++p) {
    const int digit = *p - '0';
    // Exact up to INT_MAX; longer numbers all stop there.
    number = number > (INT_MAX - digit) / 10 ? INT_MAX : number * 10 + digit;
  }
  return number;
}

void CLocalLabelTable::Insert(int number, uint32_t value) {
  if (!all_.empty() && CompiledLines < all_.back().Line) ordered_ = false;
  Positions* positions;
  if (number >= 0 && number < kSmallNumbers) {
    if (small_.size() <= static_cast<size_t>(number)) small_.resize(static_cast<size_t>(number) + 1);
    positions = &small_[static_cast<size_t>(number)];
  } else {
    positions = &byNumber_[number];
  }
  positions->InOrder.push_back(static_cast<uint32_t>(all_.size()));
  all_.push_back({CompiledLines, number, value});
}

const CLocalLabelTable::Positions* CLocalLabelTable::PositionsOf(int number) const {
  if (number >= 0 && number < kSmallNumbers) {
    if (static_cast<size_t>(number) >= small_.size()) return nullptr;
    const Positions& positions = small_[static_cast<size_t>(number)];
    return positions.InOrder.empty() ? nullptr : &positions;
  }
  const auto found = byNumber_.find(number);
  return found == byNumber_.end() ? nullptr : &found->second;
}

size_t CLocalLabelTable::FirstAfter(const Positions& positions) const {
  const std::vector<uint32_t>& inOrder = positions.InOrder;
  auto before = [&](size_t at) { return all_[inOrder[at]].Line <= CompiledLines; };
  size_t low = positions.LastAfter;
  if (low <= inOrder.size() && (low == 0 || before(low - 1))) {
    // The statement has not gone back since the last search: the answer is
    // there or after it. Within a pass each definition is stepped over once.
    while (low < inOrder.size() && before(low)) ++low;
  } else {
    size_t high = inOrder.size();
    low = 0;
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      if (before(middle)) low = middle + 1;
      else high = middle;
    }
  }
  positions.LastAfter = low;
  return low;
}

int64_t CLocalLabelTable::SearchBackward(int number) const {
  if (!ordered_) return LinearBackward(number);
  const Positions* positions = PositionsOf(number);
  if (!positions) return -1;
  const size_t after = FirstAfter(*positions);
  if (after == 0) return -1;
  return all_[positions->InOrder[after - 1]].Value;
}

int64_t CLocalLabelTable::SearchForward(int number) const {
  if (!ordered_) return LinearForward(number);
  const Positions* positions = PositionsOf(number);
  if (!positions) return -1;
  const size_t after = FirstAfter(*positions);
  if (after == positions->InOrder.size()) return -1;
  return all_[positions->InOrder[after]].Value;
}

// The walks of an unordered list: past the definitions on the wrong side of
// the current statement, then on to the nearest one of the number.
int64_t CLocalLabelTable::LinearBackward(int number) const {
  size_t i = all_.size();
  while (i > 0 && all_[i - 1].Line > CompiledLines) --i;
  for (; i > 0; --i)
    if (all_[i - 1].Number == number) return all_[i - 1].Value;
  return -1;
}

int64_t CLocalLabelTable::LinearForward(int number) const {
  size_t i = 0;
  while (i < all_.size() && all_[i].Line <= CompiledLines) ++i;
  for (; i < all_.size(); ++i)
    if (all_[i].Number == number) return all_[i].Value;
  return -1;
}

namespace {

// A reference that starts with a digit at q, after the blanks at p.
[[gnu::noinline]] bool ParseNumberedReference(char*& p, char* q, uint32_t& value) {
  const char* digits = q;
  const char* end = q;
  const int number = ScanLabelNumber(end);
  q += end - digits;
  const char direction = *q;
  if (!direction || IsAlnum(q[1])) return false;
  int64_t found;
  if (direction == 'b' || direction == 'B') found = LocalLabelTable.SearchBackward(number);
  else if (direction == 'f' || direction == 'F') found = LocalLabelTable.SearchForward(number);
  else return false;

  if (found >= 0) {
    value = static_cast<uint32_t>(found);
    p = q + 1;
    return true;
  }
  value = 0;
  if (PassNumber < 3) {
    p = q + 1;
  } else {
    std::string text(digits, q - digits);
    ReportError("Local label not found", text.c_str(), LEVEL_PASS2_ALONE);
  }
  return true;
}

}  // namespace

bool ParseLocalLabelReference(char*& p, uint32_t& value) {
  // Most operands that may be a reference are none: they are told apart
  // here, before the work of a reference sets up its frame.
  char* q = p;
  SkipSpace(q);
  return IsDigit(*q) && ParseNumberedReference(p, q, value);
}
