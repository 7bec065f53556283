; written by message_cut.gen
