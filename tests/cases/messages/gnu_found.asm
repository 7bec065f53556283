; The gnu form names an included file by the path it was found under,
; from the working directory, so that an editor opens it from there.
 include "forms/outer.inc"
