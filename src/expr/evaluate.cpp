// The expression evaluator: evaluates while it parses, straight from the
// caller's cursor, and stops at the first character that cannot continue the
// expression.
//
// Brackets and prefix operators nest as deep as a statement allows, so
// instead of one recursive routine per precedence level the pending
// operators live on an explicit stack: the machine stack stays flat whatever
// the nesting. After each operand the binary operators are tried from the
// tightest level to the loosest, which is the order in which a descent
// through the levels would try them, so both read the same text the same way.
#include "device/device.h"
#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "tables/tables.h"

int UnresolvedLabel = 0;
bool ReportSyntaxErrors = true;

namespace {

enum Op : uint8_t {
  OP_NONE = 0,
  // Binary operators.
  OP_LOGICAL_OR,
  OP_LOGICAL_AND,
  OP_OR,
  OP_XOR,
  OP_AND,
  OP_EQUAL,
  OP_NOT_EQUAL,
  OP_LESS,
  OP_GREATER,
  OP_LESS_EQUAL,
  OP_GREATER_EQUAL,
  OP_MINIMUM,
  OP_MAXIMUM,
  OP_SHIFT_LEFT,
  OP_SHIFT_RIGHT,
  OP_ADD,
  OP_SUBTRACT,
  OP_MULTIPLY,
  OP_DIVIDE,
  OP_REMAINDER,
  // Prefix operators.
  OP_LOGICAL_NOT,
  OP_COMPLEMENT,
  OP_PLUS,
  OP_NEGATE,
  OP_LOW,
  OP_HIGH,
  // Open brackets.
  OP_PAREN,
  OP_BRACE,
};

bool IsBinary(uint8_t op) { return op >= OP_LOGICAL_OR && op <= OP_REMAINDER; }
bool IsPrefix(uint8_t op) { return op >= OP_LOGICAL_NOT && op <= OP_HIGH; }

// Binding strength of a binary operator; a larger number binds tighter.
int Level(uint8_t op) {
  switch (op) {
    case OP_LOGICAL_OR: return 1;
    case OP_LOGICAL_AND: return 2;
    case OP_OR: return 3;
    case OP_XOR: return 4;
    case OP_AND: return 5;
    case OP_EQUAL: case OP_NOT_EQUAL: return 6;
    case OP_LESS: case OP_GREATER: case OP_LESS_EQUAL: case OP_GREATER_EQUAL: return 7;
    case OP_MINIMUM: case OP_MAXIMUM: return 8;
    case OP_SHIFT_LEFT: case OP_SHIFT_RIGHT: return 9;
    case OP_ADD: case OP_SUBTRACT: return 10;
    default: return 11;  // multiplicative
  }
}

// A pending operator; for a binary one, value is its left operand.
struct CPending {
  uint32_t Value;
  uint8_t Op;
};

// Every entry stands for at least one character of the statement, so a
// statement (2047 characters) never fills it; nested calls stack above the
// entries of the call that is running.
constexpr int kStackSize = 4096;
CPending Stack[kStackSize];
int StackTop = 0;

constexpr uint32_t kTrue = 0xFFFFFFFFu;
uint32_t Truth(bool b) { return b ? kTrue : 0; }

// A keyword operator at the cursor (written all in lower or all in upper case,
// followed by a blank or the end).
uint8_t KeywordOperator(char*& p, const char* keyword, uint8_t op) {
  return MatchKeyword(p, keyword) ? op : static_cast<uint8_t>(OP_NONE);
}

// What a character can start, for MatchBinary and MatchOpening: nothing
// (most operands are followed by no operator), an operator of that one
// character, or something that needs a look at the characters after it.
constexpr uint8_t kLookFurther = 0xFF;
struct OperatorStarts {
  uint8_t Binary[256];
  uint8_t Opening[256];
  constexpr OperatorStarts() : Binary(), Opening() {
    struct Start {
      unsigned char Character;
      uint8_t Operator;
    };
    for (const Start s : {Start{'*', OP_MULTIPLY}, Start{'/', OP_DIVIDE}, Start{'%', OP_REMAINDER},
                          Start{'+', OP_ADD}, Start{'-', OP_SUBTRACT}, Start{'^', OP_XOR}})
      Binary[s.Character] = s.Operator;
    for (unsigned char c : {'<', '>', '=', '!', '&', '|', 'm', 'M', 's', 'S', 'a', 'A', 'x', 'X', 'o', 'O'})
      Binary[c] = kLookFurther;
    for (const Start s : {Start{'!', OP_LOGICAL_NOT}, Start{'~', OP_COMPLEMENT}, Start{'+', OP_PLUS},
                          Start{'-', OP_NEGATE}, Start{'(', OP_PAREN}})
      Opening[s.Character] = s.Operator;
    for (unsigned char c : {'{', 'n', 'N', 'l', 'L', 'h', 'H'}) Opening[c] = kLookFurther;
  }
};
constexpr OperatorStarts kOperatorStarts;

// After blanks: the operator the character at the cursor is on its own
// (consumed), OP_NONE, or kLookFurther (nothing consumed).
uint8_t SingleOperator(char*& p, const uint8_t (&starts)[256]) {
  SkipSpace(p);
  const uint8_t start = starts[static_cast<unsigned char>(*p)];
  if (start != OP_NONE && start != kLookFurther) ++p;
  return start;
}

// The next binary operator at the cursor, after blanks; OP_NONE when none
// follows (the blanks stay skipped). Where operators share a first character
// the longer ones are tried first, in the order of the levels from the
// tightest to the loosest: "<<" before "<?", "<=" and "<".
uint8_t MatchBinary(char*& p) {
  if (const uint8_t op = SingleOperator(p, kOperatorStarts.Binary); op != kLookFurther) return op;
  switch (*p) {
    case '<':
      p += 2;
      switch (p[-1]) {
        case '<': return OP_SHIFT_LEFT;
        case '?': return OP_MINIMUM;
        case '=': return OP_LESS_EQUAL;
      }
      --p;
      return OP_LESS;
    case '>':
      p += 2;
      switch (p[-1]) {
        case '>':
          if (*p == '>') ++p;  // ">>>" is the same logical shift
          return OP_SHIFT_RIGHT;
        case '?': return OP_MAXIMUM;
        case '=': return OP_GREATER_EQUAL;
      }
      --p;
      return OP_GREATER;
    case '=':
      p += p[1] == '=' ? 2 : 1;
      return OP_EQUAL;
    case '!':
      if (p[1] != '=') return OP_NONE;
      p += 2;
      return OP_NOT_EQUAL;
    case '&':
      if (p[1] == '&') {
        p += 2;
        return OP_LOGICAL_AND;
      }
      ++p;
      return OP_AND;
    case '|':
      if (p[1] == '|') {
        p += 2;
        return OP_LOGICAL_OR;
      }
      ++p;
      return OP_OR;
    case 'm': case 'M': return KeywordOperator(p, "mod", OP_REMAINDER);
    case 's': case 'S':
      if (uint8_t op = KeywordOperator(p, "shl", OP_SHIFT_LEFT)) return op;
      return KeywordOperator(p, "shr", OP_SHIFT_RIGHT);
    case 'a': case 'A': return KeywordOperator(p, "and", OP_AND);
    case 'x': case 'X': return KeywordOperator(p, "xor", OP_XOR);
    case 'o': case 'O': return KeywordOperator(p, "or", OP_OR);
  }
  return OP_NONE;
}

// A prefix operator or an opening bracket at the cursor, after blanks;
// OP_NONE otherwise.
uint8_t MatchOpening(char*& p) {
  if (const uint8_t op = SingleOperator(p, kOperatorStarts.Opening); op != kLookFurther) return op;
  switch (*p) {
    case '{':
      // Without a device, braces mean nothing and end up as a syntax error.
      if (!DeviceID) return OP_NONE;
      ++p;
      return OP_BRACE;
    case 'n': case 'N': return KeywordOperator(p, "not", OP_LOGICAL_NOT);
    case 'l': case 'L': return KeywordOperator(p, "low", OP_LOW);
    case 'h': case 'H': return KeywordOperator(p, "high", OP_HIGH);
  }
  return OP_NONE;
}

// Inline where it is used: most operators are a few instructions.
[[gnu::always_inline]] inline uint32_t ApplyBinary(uint8_t op, uint32_t a, uint32_t b) {
  switch (op) {
    case OP_LOGICAL_OR: return Truth(a != 0 || b != 0);
    case OP_LOGICAL_AND: return Truth(a != 0 && b != 0);
    case OP_OR: return a | b;
    case OP_XOR: return a ^ b;
    case OP_AND: return a & b;
    case OP_EQUAL: return Truth(a == b);
    case OP_NOT_EQUAL: return Truth(a != b);
    case OP_LESS: return Truth(a < b);
    case OP_GREATER: return Truth(a > b);
    case OP_LESS_EQUAL: return Truth(a <= b);
    case OP_GREATER_EQUAL: return Truth(a >= b);
    case OP_MINIMUM: return a < b ? a : b;
    case OP_MAXIMUM: return a > b ? a : b;
    case OP_SHIFT_LEFT: return a << (b & 31);
    case OP_SHIFT_RIGHT: return a >> (b & 31);
    case OP_ADD: return a + b;
    case OP_SUBTRACT: return a - b;
    case OP_MULTIPLY: return a * b;
    case OP_DIVIDE:
    case OP_REMAINDER:
      if (b == 0) {
        ReportError("Division by zero", nullptr, LEVEL_PASS2);
        return 0;
      }
      return op == OP_DIVIDE ? a / b : a % b;
  }
  return 0;
}

uint32_t ApplyPrefix(uint8_t op, uint32_t v) {
  switch (op) {
    case OP_LOGICAL_NOT: return Truth(v == 0);
    case OP_COMPLEMENT: return ~v;
    case OP_NEGATE: return 0u - v;
    case OP_LOW: return v & 0xFF;
    case OP_HIGH: return (v >> 8) & 0xFF;
    default: return v;  // OP_PLUS
  }
}

bool IsLabelStart(char c) { return CharClass(c) & CHAR_LABEL_START; }

// An operand that is neither bracketed nor prefixed, at p after the blanks
// (both callers have skipped them). Inline in both: it is the first step of
// nearly every expression.
[[gnu::always_inline]] inline bool ParsePrimary(char*& p, uint32_t& value) {
  const char c = *p;
  // Labels first, the most frequent operands (no number starts like one).
  if (IsLabelStart(c)) return ResolvePlainLabel(p, value) || ResolveLabelInFull(p, value);
  if (c == 0) return false;  // the caller says what it expected
  if (IsDigit(c) && ScanShortDecimal(p, value)) return true;
  if (IsDigit(c) || c == '%' || ((c == '#' || c == '$') && IsAlnum(p[1]))) return ScanLongNumber(p, value);
  if (c == '?' && IsLabelStart(p[1])) {
    ++p;
    return ResolveLabel(p, value);
  }
  if (c == '$') {
    if (DeviceID && p[1] == '$') {
      p += 2;
      value = Page ? static_cast<uint32_t>(Page->Number) : 0;
      return true;
    }
    ++p;
    value = CurrentAddress;
    return true;
  }
  if (ScanCharConstant(p, value)) return true;
  if (ReportSyntaxErrors) ReportError("Syntax error", p, LEVEL_PASS3_ONCE);
  return false;
}

// Closes a bracket whose content is value; for braces value becomes the
// word read from device memory.
bool CloseBracket(char*& p, uint8_t bracket, uint32_t& value) {
  if (bracket == OP_PAREN) {
    if (TakeChar(p, ')')) return true;
    ReportError("')' expected", nullptr, LEVEL_PASS2);
    return false;
  }
  if (value > 0xFFFE) {
    ReportError("Address in {..} must be less than FFFEh", nullptr, LEVEL_PASS2);
    return false;
  }
  if (!TakeChar(p, '}')) {
    ReportError("'}' expected", nullptr, LEVEL_PASS2);
    return false;
  }
  value = MemGetByte(value) + 256u * MemGetByte(value + 1);
  return true;
}

// A failure inside brackets still looks for each closing bracket, so that a
// missing one is reported, and fails every bracket around it.
bool Fail(char*& p, int base) {
  while (StackTop > base) {
    const uint8_t op = Stack[--StackTop].Op;
    if (op == OP_PAREN && !TakeChar(p, ')')) ReportError("')' expected", nullptr, LEVEL_PASS2);
    if (op == OP_BRACE && !TakeChar(p, '}')) ReportError("'}' expected", nullptr, LEVEL_PASS2);
  }
  return false;
}

bool Push(char* p, uint8_t op, uint32_t value) {
  if (StackTop >= kStackSize) {
    if (ReportSyntaxErrors) ReportError("Syntax error", p, LEVEL_PASS3_ONCE);
    return false;
  }
  Stack[StackTop].Value = value;
  Stack[StackTop].Op = op;
  ++StackTop;
  return true;
}

// With haveOperand, value holds the first operand, read by the caller.
bool Evaluate(char*& p, uint32_t& result, int base, bool haveOperand, uint32_t value) {
  for (;;) {
    if (!haveOperand) {
      // One operand: prefixes and opening brackets, then a primary.
      for (uint8_t op; (op = MatchOpening(p)) != OP_NONE;) {
        if (!Push(p, op, 0)) return Fail(p, base);
      }
      if (!ParsePrimary(p, value)) return Fail(p, base);
    }
    haveOperand = false;

    for (;;) {
      while (StackTop > base && IsPrefix(Stack[StackTop - 1].Op)) {
        value = ApplyPrefix(Stack[--StackTop].Op, value);
      }
      const uint8_t op = MatchBinary(p);
      // Left to right within a level: everything pending at this level or a
      // tighter one is combined before the new operator waits for its right side.
      const int level = op == OP_NONE ? 0 : Level(op);
      while (StackTop > base && IsBinary(Stack[StackTop - 1].Op) &&
             Level(Stack[StackTop - 1].Op) >= level) {
        --StackTop;
        value = ApplyBinary(Stack[StackTop].Op, Stack[StackTop].Value, value);
      }
      if (op != OP_NONE) {
        if (!Push(p, op, value)) return Fail(p, base);
        break;
      }
      if (StackTop == base) {
        result = value;
        return true;
      }
      // Only an open bracket can be left on top: its content is complete.
      const uint8_t bracket = Stack[--StackTop].Op;
      if (!CloseBracket(p, bracket, value)) return Fail(p, base);
    }
  }
}

// The evaluation with the operator stack, from the first operand (in first,
// when haveOperand) or from the start; the count entries of pending, read
// before the stack took over, go on the stack first. Leaves the stack as it
// found it.
[[gnu::noinline]] bool EvaluateWithStack(char*& p, uint32_t& value, bool haveOperand, uint32_t first,
                                         const CPending* pending = nullptr, int count = 0) {
  const int base = StackTop;
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) ok = Push(p, pending[i].Op, pending[i].Value);
  ok = ok && Evaluate(p, value, base, haveOperand, first);
  StackTop = base;
  if (!ok) value = 0;
  return ok;
}

// An operand failed after the pending entries were read: they fail as the
// stack would have failed them (an open bracket still looks for its close).
[[gnu::noinline]] bool FailPending(char*& p, uint32_t& value, const CPending* pending, int count) {
  const int base = StackTop;
  for (int i = 0; i < count; ++i)
    if (!Push(p, pending[i].Op, pending[i].Value)) break;
  value = 0;
  return Fail(p, base);
}

// A plain operand at p (after the blanks), read into operand with the
// blanks after it. Where the operand opens something or fails, the
// expression is finished here instead, on the stack with the count entries
// of pending: false, with done its result.
[[gnu::always_inline]] inline bool ReadPlainOperand(char*& p, uint32_t& operand, uint32_t& value, bool& done,
                                                    const CPending* pending, int count) {
  if (kOperatorStarts.Opening[static_cast<unsigned char>(*p)] != OP_NONE) {
    done = EvaluateWithStack(p, value, false, 0, pending, count);
    return false;
  }
  if (!ParsePrimary(p, operand)) {
    done = FailPending(p, value, pending, count);
    return false;
  }
  SkipSpace(p);
  return true;
}

// The right operand of op when it opens a bracket, at the bracket: most of
// these are one bracketed pair such as "(SIZE * 7)", read here without the
// stack. Anything else continues on the stack from where the reading is.
bool EvaluateBracketedRight(char*& p, uint32_t& value, uint8_t op, uint32_t left) {
  CPending pending[3] = {{left, op}, {0, OP_PAREN}, {0, OP_NONE}};
  if (*p != '(') return EvaluateWithStack(p, value, false, 0, pending, 1);
  ++p;
  SkipSpace(p);
  bool done;
  uint32_t inner;
  if (!ReadPlainOperand(p, inner, value, done, pending, 2)) return done;
  if (*p != ')') {
    const uint8_t innerOp =
        kOperatorStarts.Binary[static_cast<unsigned char>(*p)] == OP_NONE ? uint8_t{OP_NONE} : MatchBinary(p);
    if (innerOp == OP_NONE) return EvaluateWithStack(p, value, true, inner, pending, 2);
    pending[2] = {inner, innerOp};
    SkipSpace(p);
    uint32_t innerRight;
    if (!ReadPlainOperand(p, innerRight, value, done, pending, 3)) return done;
    if (*p != ')') return EvaluateWithStack(p, value, true, innerRight, pending, 3);
    inner = ApplyBinary(innerOp, inner, innerRight);
  }
  ++p;  // the ')'
  SkipSpace(p);
  if (kOperatorStarts.Binary[static_cast<unsigned char>(*p)] != OP_NONE)
    return EvaluateWithStack(p, value, true, inner, pending, 1);
  value = ApplyBinary(op, left, inner);
  return true;
}

}  // namespace

bool EvaluateExpression(char*& p, uint32_t& value) {
  // Most expressions are one operand, perhaps signed (the displacements of
  // index registers): a number, a label or $, or two operands and a binary
  // operator between them. Those need no operator stack. Kept small, so
  // that what needs the stack costs no more than a jump more.
  SkipSpace(p);
  char* q = p;
  const bool negate = *q == '-';
  if (negate || *q == '+') {
    ++q;
    SkipSpace(q);
  }
  if (kOperatorStarts.Opening[static_cast<unsigned char>(*q)] != OP_NONE)
    return EvaluateWithStack(p, value, false, 0);
  p = q;
  uint32_t first;
  if (!ParsePrimary(p, first)) {
    value = 0;
    return false;
  }
  if (negate) first = 0u - first;
  SkipSpace(p);
  const uint8_t start = kOperatorStarts.Binary[static_cast<unsigned char>(*p)];
  if (start == OP_NONE) {
    value = first;
    return true;
  }
  // An operator of one character (most of them) is taken here.
  uint8_t op = start;
  if (start == kLookFurther) op = MatchBinary(p);
  else ++p;
  if (op == OP_NONE) {  // a keyword-like word that is no operator ends the expression
    value = first;
    return true;
  }
  // The right operand: anything but a plain one, or a further operator
  // after it, continues on the stack with op pending, as if the stack had
  // read the text from the start.
  SkipSpace(p);
  if (kOperatorStarts.Opening[static_cast<unsigned char>(*p)] != OP_NONE)
    return EvaluateBracketedRight(p, value, op, first);
  uint32_t second;
  if (!ParsePrimary(p, second)) {
    value = 0;
    return false;
  }
  SkipSpace(p);
  if (kOperatorStarts.Binary[static_cast<unsigned char>(*p)] != OP_NONE) {
    const CPending pending = {first, op};
    return EvaluateWithStack(p, value, true, second, &pending, 1);
  }
  value = ApplyBinary(op, first, second);
  return true;
}
