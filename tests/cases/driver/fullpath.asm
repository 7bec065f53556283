 db nosuch1
 include "fp_sub/fp.inc"
