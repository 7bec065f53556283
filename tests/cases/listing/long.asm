; Replaced by long.gen.
