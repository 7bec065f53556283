; Replaced by display_long.gen.
