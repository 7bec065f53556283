; Without --exp the export file is named after the source being assembled, here the second one,
; in its own folder, cut at the first '.' of its own name (./src.v2/game.main.asm: ./src.v2/game.exp).
first	db 1
