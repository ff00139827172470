list(APPEND ledger_sources JournalMenuEntries.cpp frm_GL_Entry.cpp)
list(APPEND ledger_links torvik_lookups)
