; written by full.gen
