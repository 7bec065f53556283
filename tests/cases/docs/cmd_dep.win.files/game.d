game.tap: game.asm lib\sound.inc
lib\sound.inc:
