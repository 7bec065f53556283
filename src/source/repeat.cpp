// Repetition blocks. A DUP block is not read by its handler: its statements
// keep arriving through ParseLine, which records them unparsed while the
// block is open; the closing keyword replays the body. While a block records
// only DUP/REPT, EDUP/ENDR, ENDM and ## are acted upon.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"

bool RepeatBlockRecording = false;

namespace {

// The text that the open blocks have recorded, as it was read. A block that
// never closes (its EDUP made by a define, or a DUP opened by a macro) goes
// on recording whatever is replayed around it; the bound ends such a run
// before it takes all memory. No real body comes near 16 MiB.
constexpr size_t kMaxRecordedBytes = 1u << 24;
size_t RecordedBytes = 0;

// Recorded statements of closed blocks, kept with their texts' room for the
// next blocks: a program's DUPs record and replay without allocating once
// the first ones have made the nodes.
struct SpareNodes {
  CStringList* Head = nullptr;
  ~SpareNodes() { FreeStringList(Head); }
};
SpareNodes Spare;

struct RepeatBlock {
  int32_t RepeatsLeft = 0;
  uint32_t StartLine = 0;
  std::string StartFile;           // where the DUP was, for a block never closed
  CStringList* Body = nullptr;
  CStringList* Last = nullptr;
  bool Finished = false;           // closed; the body is being replayed
  int32_t NestedOpen = 0;          // inner DUPs recorded and not yet closed
  const char* StatementText = nullptr;
  size_t Bytes = 0;                // of RecordedBytes
  std::string SavedStatement;      // LineBuffer while the body is replayed
  ~RepeatBlock() { Clear(); }
  // Back to a block that records nothing, its nodes given to Spare.
  void Clear() {
    if (Last) {
      Last->Next = Spare.Head;
      Spare.Head = Body;
    }
    Body = Last = nullptr;
    RecordedBytes -= Bytes;
    Bytes = 0;
    RepeatsLeft = NestedOpen = 0;
    Finished = false;
    StatementText = nullptr;
  }
};

// The innermost open block last. Blocks are held by pointer: a block opened
// during a replay must not move the one being replayed.
std::vector<std::unique_ptr<RepeatBlock>> RepeatStack;
// Blocks replayed to the end, for the next DUPs to take.
std::vector<std::unique_ptr<RepeatBlock>> SpareBlocks;

// Every statement asks whether a block records: the answer is kept up to
// date here, after each change of the stack or of its innermost block.
void NoteRecording() { RepeatBlockRecording = !RepeatStack.empty() && !RepeatStack.back()->Finished; }

void Append(RepeatBlock& block, const char* text) {
  const size_t length = std::strlen(text);
  if (RecordedBytes + length > kMaxRecordedBytes)
    ReportError("[DUP/REPT] Over 16777216 bytes recorded", nullptr, LEVEL_FATAL);
  RecordedBytes += length;
  block.Bytes += length;
  CStringList* node = Spare.Head;
  if (node) {
    Spare.Head = node->Next;
    node->Text.assign(text, length);
    node->Next = nullptr;
  } else {
    node = new CStringList(text);
  }
  node->Line = CurrentLine;
  if (block.Last) block.Last->Next = node;
  else block.Body = node;
  block.Last = node;
}

// The count of a DUP met while a block records is only checked here, on
// the text substitution will give it and without any message: defines and
// macro arguments stand for what they will be replaced by, and labels for
// their values. It is evaluated for real, with every message, at the replay.
bool CountLooksValid(char* text) {
  const int savedDepth = CommentDepth;
  const int savedDelta = CommentDelta;
  const int savedLevel = SubstitutionLevel;
  CommentDepth = CommentDelta = SubstitutionLevel = 0;
  ++DiagnosticsMuted;
  char* substituted = SubstituteLine(text);
  uint32_t count = 0;
  const bool valid = EvaluateExpression(substituted, count);
  --DiagnosticsMuted;
  CommentDepth = savedDepth;
  CommentDelta = savedDelta;
  SubstitutionLevel = savedLevel;
  return valid;
}

void Replay(RepeatBlock& block) {
  const bool savedExpanding = ExpandingLines;
  ExpandingLines = true;
  block.SavedStatement = LineBuffer;
  const uint32_t savedLine = CurrentLine;

  // A listing by source line shows the replays as a macro expansion of a
  // macro named DUP.
  if (ListingBySourceLine) ListGeneratedStart();
  CStringList* position = nullptr;
  CStatementSource source{&position, true, StatementSource};
  StatementSource = &source;
  // END stops the replay as it stops the reading of every source.
  while (block.RepeatsLeft > 0 && AssemblyRunning) {
    --block.RepeatsLeft;
    position = block.Body;
    while (position && AssemblyRunning) {
      NextStatement();
      ParseExpandedLine();
    }
  }
  StatementSource = source.Outer;
  if (ListingBySourceLine) ListGeneratedEnd("DUP");

  CurrentLine = savedLine;
  ExpandingLines = savedExpanding;
  LineListed = true;
  CopyText(LineBuffer, sizeof(LineBuffer), block.SavedStatement.c_str());

  // A block opened during the replay and still recording stays open above.
  auto it = std::find_if(RepeatStack.begin(), RepeatStack.end(),
                         [&](const std::unique_ptr<RepeatBlock>& entry) { return entry.get() == &block; });
  if (it != RepeatStack.end()) {
    (*it)->Clear();
    SpareBlocks.push_back(std::move(*it));
    RepeatStack.erase(it);
    NoteRecording();
  }
  ListLine();
}

// EDUP, ENDR and ENDM close the innermost recording block. Met while the
// innermost block is being replayed (a define or a macro produced the word),
// there is no block for them to close.
void CloseRepeat(const char* withoutMessage) {
  if (!RepeatRecording()) {
    ReportError(withoutMessage, nullptr, LEVEL_PASS2);
    return;
  }
  RepeatBlock& block = *RepeatStack.back();
  if (block.NestedOpen > 0) {
    --block.NestedOpen;
    return;
  }
  block.Finished = true;
  NoteRecording();
  // The closing statement keeps the text before its word (taken as four
  // characters, so a dotted .EDUP leaves its dot).
  const char* end = ParsePointer - 4;
  if (end < block.StatementText) end = block.StatementText;
  block.Last->Text.assign(block.StatementText, static_cast<size_t>(end - block.StatementText));
  Replay(block);
}

}  // namespace

void ReleaseRepeatBlocks() {
  // The blocks hand their statements to the spare list, freed last.
  RepeatStack.clear();
  RepeatStack.shrink_to_fit();
  SpareBlocks.clear();
  SpareBlocks.shrink_to_fit();
  FreeStringList(Spare.Head);
  NoteRecording();
}

// Kept out of line: ParseLine, which calls it, is the hot path of every statement.
[[gnu::noinline]] void RecordRepeatStatement() {
  RepeatBlock& block = *RepeatStack.back();
  Append(block, LineBuffer);
  block.StatementText = LineBuffer;
  ParsePointer = LineBuffer;
  ParseRepeatKeyword();
}

void DupDirective() {
  if (RepeatRecording()) {
    if (CountLooksValid(ParsePointer)) ++RepeatStack.back()->NestedOpen;
    else ReportError("[DUP/REPT] Syntax error", nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  UnresolvedLabel = 0;
  uint32_t count = 0;
  if (!EvaluateExpression(ParsePointer, count)) {
    ReportError("[DUP/REPT] Syntax error", nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  if (UnresolvedLabel) ReportError("[DUP/REPT] Forward reference", nullptr, LEVEL_ANY);
  if (static_cast<int32_t>(count) < 1) {
    ReportError("[DUP/REPT] Illegal repeat value", nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  std::unique_ptr<RepeatBlock> block;
  if (SpareBlocks.empty()) {
    block = std::make_unique<RepeatBlock>();
  } else {
    block = std::move(SpareBlocks.back());
    SpareBlocks.pop_back();
  }
  block->RepeatsLeft = static_cast<int32_t>(count);
  block->StartLine = CurrentLine;
  block->StartFile = CurrentFileName;
  Append(*block, ParsePointer);
  block->StatementText = ParsePointer;
  RepeatStack.push_back(std::move(block));
  NoteRecording();
}

void EdupDirective() { CloseRepeat("[EDUP/ENDR] End repeat without repeat"); }

void EndmDirective() { CloseRepeat("[ENDM] End macro without macro"); }

void ReportOpenBlocks() {
  for (const std::unique_ptr<RepeatBlock>& block : RepeatStack) {
    if (block->Finished) continue;
    CopyText(CurrentFileName, sizeof(CurrentFileName), block->StartFile.c_str());
    CurrentLine = block->StartLine;
    ReportError("[DUP/REPT] No closing EDUP", nullptr, LEVEL_FATAL);
  }
  RepeatStack.clear();
  NoteRecording();
  ReportOpenComment();
}
