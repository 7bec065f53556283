subfolder.code: deps_src/main.asm deps_src\part.inc deps_src\data.bin
deps_src\part.inc:
deps_src\data.bin:
