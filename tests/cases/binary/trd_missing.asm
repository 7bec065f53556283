; A TRD image that is not there.
	inctrd "nope.trd","A.C"
