; The last --msg-format given counts: the usual form, which names an
; included file as its INCLUDE wrote it.
 include "forms/outer.inc"
