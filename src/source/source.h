// Source input and line processing: reading files into statements,
// substitution, and the dispatch of a statement to its parsers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct CStringList;

constexpr int kLineBufferSize = 2048;     // one statement, with its NUL
constexpr int kSubstBufferSize = 4096;    // one substitution scan
constexpr int kMaxIncludeDepth = 20;

// ---- Shared statement state -------------------------------------------------
extern char LineBuffer[kLineBufferSize];  // the current statement (raw)
extern char* ParsePointer;                // parse position in the substituted text
extern char* InstructionStart;            // where the directive / instruction word began
extern char CurrentFileName[kLineBufferSize];
extern uint32_t CurrentLine;
extern uint32_t CompiledLines;
extern bool AssemblyRunning;              // cleared by END
extern int IncludeDepth;                  // -1 when no file is open

// ---- Reader -----------------------------------------------------------------
void AssembleFile(const char* name);
void IncludeFile(const char* name);
void ReadLines(bool parse);
bool ReadStatement();
// Reads statements into *list until one starts with the keyword.
bool ReadBody(CStringList*& list, const char* keyword);
void ConvertCharacters(char* text);
// The full path of a file found by the include search; nameStart (may be
// null) receives the offset of the file-name part within it.
std::string FindIncludeFile(const char* name, size_t* nameStart);
void IncludeDirective();
// True when the current source file still has unread input.
bool SourceInputRemains();
// True when name is a file this run reads as source: a command-line file or
// any file opened by INCLUDE so far. Output files must not overwrite one.
bool IsSourceFile(const char* name);

// ---- Substitution -------------------------------------------------------------
extern char SubstBuffer1[kSubstBufferSize];
extern char SubstBuffer2[kSubstBufferSize];
extern int SubstitutionLevel;
extern int CommentDepth;
extern int CommentDelta;
char* SubstituteLine(char* text);
char* SubstituteAgain(char* text);

// ---- Statement dispatch ---------------------------------------------------------
void ParseLine();
void ParseExpandedLine();
bool ParseMacroOrStructure();
void ParseInstruction();
bool ParseDirective(bool lineStart);
bool ParseRepeatKeyword();
