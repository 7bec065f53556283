; Replaced by encoding.gen.
