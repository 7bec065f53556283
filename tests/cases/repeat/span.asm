; A DUP body may span files: the DUP in an included file, its EDUP here.
	INCLUDE "span_body.inc"
	EDUP
