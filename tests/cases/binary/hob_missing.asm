; A Hobeta file that is not there.
	inchob "nope.$C"
