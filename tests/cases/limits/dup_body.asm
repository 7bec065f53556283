; written by dup_body.gen
