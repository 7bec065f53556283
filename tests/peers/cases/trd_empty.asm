	emptytrd "e.trd"
