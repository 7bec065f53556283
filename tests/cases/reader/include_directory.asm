; A directory is no source file, even where the system would open it.
 db 1
 include "paths_sub"
 db 2
