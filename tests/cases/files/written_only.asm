; OUTPUT and the save directives write the files they name, and no other.
	device zxspectrum128
	org 0x8000
	output "code.bin"
start:	db 1,2,3
	savebin "mem.bin",0x8000,3
	savehob "mem.$C","mem.C",0x8000,3
	emptytrd "disk.trd"
	savetrd "disk.trd","mem.C",0x8000,3
	savesna "snap.sna",start
	savetap "tape.tap",start
