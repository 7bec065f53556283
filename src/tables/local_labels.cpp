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

CLocalLabelTable::~CLocalLabelTable() {
  while (first_) {
    Node* next = first_->Next;
    delete first_;
    first_ = next;
  }
}

void CLocalLabelTable::Insert(int number, uint32_t value) {
  Node* node = new Node{CompiledLines, number, value, nullptr, last_};
  if (last_) last_->Next = node;
  else first_ = node;
  last_ = node;
}

int64_t CLocalLabelTable::SearchBackward(int number) const {
  const Node* node = last_;
  while (node && node->Line > CompiledLines) node = node->Previous;
  for (; node; node = node->Previous)
    if (node->Number == number) return node->Value;
  return -1;
}

int64_t CLocalLabelTable::SearchForward(int number) const {
  const Node* node = first_;
  while (node && node->Line <= CompiledLines) node = node->Next;
  for (; node; node = node->Next)
    if (node->Number == number) return node->Value;
  return -1;
}

bool ParseLocalLabelReference(char*& p, uint32_t& value) {
  char* q = p;
  SkipSpace(q);
  if (!IsDigit(*q)) return false;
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
