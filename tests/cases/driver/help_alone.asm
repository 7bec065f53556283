; Only --help is given: no source file.
