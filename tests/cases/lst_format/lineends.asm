; Replaced by lineends.gen, which writes the source and its listing.
