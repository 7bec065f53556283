; A file too short for a Hobeta header.
	inchob "short.hob"
