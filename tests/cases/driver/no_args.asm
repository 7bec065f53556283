; The program is started without any argument: this file is never read.
