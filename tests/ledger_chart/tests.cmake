# Tests of this part are listed here with torvik_test(...).
