; OUTPUT modes: t truncates, r rewrites from the start, a appends; a missing file is created.
	output "mode_r.bin"
	db 1,2,3,4,5,6
	output "mode_a.bin"
	db 1,2,3
	output "mode_r.bin",r
	db 0xA1,0xA2
	output "mode_a.bin",a
	db 0xB1
	output "mode_t.bin"
	db 7,7,7
	output "mode_t.bin",T
	db 0x70
	output "mode_new_r.bin",R
	db 8
	output "mode_new_a.bin",A
	db 9
	output "mode_x.bin",x
	db 0x10
	output "mode_sp.bin", a
	db 0x11
