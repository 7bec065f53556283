; written by substituted_length.gen
