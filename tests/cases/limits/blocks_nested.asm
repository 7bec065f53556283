; written by blocks_nested.gen
