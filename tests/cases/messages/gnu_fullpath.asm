; With --fullpath the gnu form names the file by its full path.
 include "forms/outer.inc"
