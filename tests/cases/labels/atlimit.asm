; written by atlimit.gen
