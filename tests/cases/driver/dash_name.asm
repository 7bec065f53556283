; A name that begins with a dash is taken as an option, so no source remains.
