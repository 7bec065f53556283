; Search order: the including file's directory, then the include options
; from the last given to the first, then the working directory.
 include "which.inc"
 include "mid.inc"
 include <low.inc>
 include "paths_sub/nested.inc"
