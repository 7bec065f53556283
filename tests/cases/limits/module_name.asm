; written by module_name.gen
