# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Joins resources/schema/*.sql, in file-name order, into the one schema script new.sql.
file(GLOB parts ${SCHEMA_DIR}/*.sql)
list(SORT parts)
set(text "")
foreach(p ${parts})
  file(READ ${p} body)
  string(APPEND text "${body}")
endforeach()
file(WRITE ${OUTPUT}.tmp "${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
