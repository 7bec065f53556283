; ASSERT: checked in pass 3 only, so labels defined later count; a failure is an error, assembly goes on.
	org 0x8000
	assert 1
	assert end - start == 3
	assert end == 0x8000
	assert
	assert )
	assert 0, 1
start	db 1,2,3
end	db 4
