// Directives: the directive table, data definition, address and layout
// control, and the other directives.
#pragma once

#include <cstdint>

// Fills DirectiveTable and RepeatKeywordTable.
void RegisterDirectives();

// ---- Layout state --------------------------------------------------------------------
extern uint32_t MapAddress;        // reset each pass
extern int64_t StartAddress;       // set by END; -1 when none; kept across passes
extern bool SizeSeen;              // a SIZE set OutputSize in this pass

void ResetMapStack();
// Closes an open DISP block as ENT does (end of a pass).
void CloseDisplacement();

// ---- Directive handlers ------------------------------------------------------------
// Data definition.
void ByteDirective();    // DB, DEFB, BYTE, DM, DEFM
void DcDirective();
void DzDirective();
void AbyteDirective();
void AbytecDirective();
void AbytezDirective();
void WordDirective();    // DW, DEFW, WORD
void DwordDirective();   // DD, DEFD, DWORD
void D24Directive();
void BlockDirective();   // DS, DEFS, BLOCK

// Address and layout control.
void OrgDirective();
void DispDirective();    // DISP, PHASE, TEXTAREA
void EntDirective();     // ENT, UNPHASE, DEPHASE, ENDT
void AlignDirective();
void MapDirective();
void EndMapDirective();
void EndDirective();
void SizeDirective();
void FposDirective();
void OutputDirective();

// Directives without bytes, and the feeders of the export, label-list and
// breakpoint files.
void DisplayDirective();
void AssertDirective();
void ShellExecDirective();
void EncodingDirective();
void ExportDirective();
void LabelsListDirective();
void BreakpointListDirective();  // BPLIST
void SetBreakpointDirective();   // SETBP
