-- Rows that every posting updates (accounts, their totals, customers, vendors, items, bank accounts) keep
-- room on their page (fillfactor), so that on a server an update writes its new version beside the old one
-- without touching an index (no indexed column of theirs is updated by a posting), and are vacuumed after a
-- hundred dead versions rather than a fifth of the table. SQLite has no such settings and drops the clause.
CREATE TABLE [GL Chart Of Accounts] (
  [GL COA Account No] VARCHAR(20) NOT NULL PRIMARY KEY,
  [GL COA Account Name] VARCHAR(100),
  [GL COA Asset Type] VARCHAR(50),
  [GL COA Balance Type] VARCHAR(20),
  [GL COA Report Level] INTEGER,
  [GL COA Reporting Level] INTEGER,
  [GL COA Account Balance] BIGINT DEFAULT 0,
  [GL COA CY Beginning Amt] BIGINT DEFAULT 0,
  [GL COA Inactive YN] SMALLINT DEFAULT 0,
  [GL COA CY Period 1 Amt] BIGINT DEFAULT 0,
  [GL COA CY Period 2 Amt] BIGINT DEFAULT 0,
  [GL COA CY Period 3 Amt] BIGINT DEFAULT 0,
  [GL COA CY Period 4 Amt] BIGINT DEFAULT 0,
  [GL COA CY Period 5 Amt] BIGINT DEFAULT 0,
  [GL COA CY Period 6 Amt] BIGINT DEFAULT 0,
  [GL COA CY Period 7 Amt] BIGINT DEFAULT 0,
  [GL COA CY Period 8 Amt] BIGINT DEFAULT 0,
  [GL COA CY Period 9 Amt] BIGINT DEFAULT 0,
  [GL COA CY Period 10 Amt] BIGINT DEFAULT 0,
  [GL COA CY Period 11 Amt] BIGINT DEFAULT 0,
  [GL COA CY Period 12 Amt] BIGINT DEFAULT 0,
  [GL COA CY Period 13 Amt] BIGINT DEFAULT 0,
  [GL COA PY Beginning Amt] BIGINT DEFAULT 0,
  [GL COA PY Period 1 Amt] BIGINT DEFAULT 0,
  [GL COA PY Period 2 Amt] BIGINT DEFAULT 0,
  [GL COA PY Period 3 Amt] BIGINT DEFAULT 0,
  [GL COA PY Period 4 Amt] BIGINT DEFAULT 0,
  [GL COA PY Period 5 Amt] BIGINT DEFAULT 0,
  [GL COA PY Period 6 Amt] BIGINT DEFAULT 0,
  [GL COA PY Period 7 Amt] BIGINT DEFAULT 0,
  [GL COA PY Period 8 Amt] BIGINT DEFAULT 0,
  [GL COA PY Period 9 Amt] BIGINT DEFAULT 0,
  [GL COA PY Period 10 Amt] BIGINT DEFAULT 0,
  [GL COA PY Period 11 Amt] BIGINT DEFAULT 0,
  [GL COA PY Period 12 Amt] BIGINT DEFAULT 0,
  [GL COA PY Period 13 Amt] BIGINT DEFAULT 0,
  [GL COA BUD Beginning Amt] BIGINT DEFAULT 0,
  [GL COA BUD Period 1 Amt] BIGINT DEFAULT 0,
  [GL COA BUD Period 2 Amt] BIGINT DEFAULT 0,
  [GL COA BUD Period 3 Amt] BIGINT DEFAULT 0,
  [GL COA BUD Period 4 Amt] BIGINT DEFAULT 0,
  [GL COA BUD Period 5 Amt] BIGINT DEFAULT 0,
  [GL COA BUD Period 6 Amt] BIGINT DEFAULT 0,
  [GL COA BUD Period 7 Amt] BIGINT DEFAULT 0,
  [GL COA BUD Period 8 Amt] BIGINT DEFAULT 0,
  [GL COA BUD Period 9 Amt] BIGINT DEFAULT 0,
  [GL COA BUD Period 10 Amt] BIGINT DEFAULT 0,
  [GL COA BUD Period 11 Amt] BIGINT DEFAULT 0,
  [GL COA BUD Period 12 Amt] BIGINT DEFAULT 0,
  [GL COA BUD Period 13 Amt] BIGINT DEFAULT 0
) WITH (fillfactor = 50, autovacuum_vacuum_threshold = 100, autovacuum_vacuum_scale_factor = 0.01)
GO
CREATE TABLE [GL Transaction] (
  [GL TRANS Number] INTEGER PRIMARY KEY AUTOINCREMENT,
  [GL TRANS Document #] VARCHAR(50),
  [GL TRANS Type] VARCHAR(50),
  [GL TRANS Date] DATE,
  [GL TRANS Reference] VARCHAR(100),
  [GL TRANS Description] VARCHAR(255),
  [GL TRANS Amount] BIGINT DEFAULT 0,
  [GL TRANS Posted YN] SMALLINT DEFAULT 0,
  [GL TRANS Recurring YN] SMALLINT DEFAULT 0,
  [GL TRANS Source] VARCHAR(100),
  [GL TRANS System Generated] SMALLINT DEFAULT 0,
  [GL TRANS Undistributed] SMALLINT DEFAULT 0,
  [GL TRANS Balance] SMALLINT DEFAULT 0,
  [GL TRANS Unposted] SMALLINT DEFAULT 0,
  [GL TRANS Version] INTEGER DEFAULT 0
)
GO
CREATE INDEX [GL Transaction Document] ON [GL Transaction] ([GL TRANS Document #])
GO
-- A journal entry's number ("GL " and the number given at Add) is one entry's alone, so that two desks
-- adding at once cannot both store it; the postings' entries carry their documents' numbers and are left out.
CREATE UNIQUE INDEX [GL Transaction Journal Number] ON [GL Transaction] ([GL TRANS Document #]) WHERE substr([GL TRANS Document #], 1, 3) = 'GL '
GO
-- The entries in the general journal's order by date and reference: the journal reads its lines from it
-- as they are printed, with no sort of the whole ledger before its first page.
CREATE INDEX [GL Transaction Date Reference] ON [GL Transaction] ([GL TRANS Date], [GL TRANS Reference], [GL TRANS Document #], [GL TRANS Number])
GO
CREATE TABLE [GL Transaction Detail] (
  [GL TRANSD ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [GL TRANSD Number] INTEGER NOT NULL REFERENCES [GL Transaction] ([GL TRANS Number]) ON DELETE CASCADE,
  [GL TRANSD Account] VARCHAR(20),
  [GL TRANSD Debit Amount] BIGINT DEFAULT 0,
  [GL TRANSD Credit Amount] BIGINT DEFAULT 0,
  [GL TRANSD Project] VARCHAR(50),
  [GL TRANSD Department] VARCHAR(50)
)
GO
CREATE INDEX [GL Transaction Detail Number] ON [GL Transaction Detail] ([GL TRANSD Number])
GO
CREATE INDEX [GL Transaction Detail Account] ON [GL Transaction Detail] ([GL TRANSD Account])
GO
CREATE TABLE [GL Work Detail] (
  [GW TRANSD ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [GW TRANSD Number] INTEGER NOT NULL REFERENCES [GL Transaction] ([GL TRANS Number]) ON DELETE CASCADE,
  [GW TRANSD Account] VARCHAR(20),
  [GW TRANSD Debit Amount] BIGINT DEFAULT 0,
  [GW TRANSD Credit Amount] BIGINT DEFAULT 0,
  [GW TRANSD Project] VARCHAR(50)
)
GO
CREATE INDEX [GL Work Detail Number] ON [GL Work Detail] ([GW TRANSD Number])
GO
CREATE VIEW [projARSales1] AS SELECT MAX([GL TRANS Number]) AS [max_ID] FROM [GL Transaction]
GO
CREATE VIEW [projARSales2] AS SELECT MAX([GL TRANSD ID]) AS [max_ID] FROM [GL Transaction Detail]
GO
CREATE VIEW [projGLCOACash] AS SELECT [GL COA Account No], [GL COA Account Name], [GL COA Account Balance]
  FROM [GL Chart Of Accounts] WHERE [GL COA Asset Type] = 'Cash'
GO
CREATE VIEW [projSYSSetupCOA] AS SELECT [GL COA Account No] AS [Account] FROM [GL Chart Of Accounts]
 WHERE [GL COA Account Balance] <> 0
   OR [GL COA CY Beginning Amt] <> 0
   OR [GL COA PY Beginning Amt] <> 0
   OR [GL COA BUD Beginning Amt] <> 0
   OR [GL COA CY Period 1 Amt] <> 0
   OR [GL COA CY Period 2 Amt] <> 0
   OR [GL COA CY Period 3 Amt] <> 0
   OR [GL COA CY Period 4 Amt] <> 0
   OR [GL COA CY Period 5 Amt] <> 0
   OR [GL COA CY Period 6 Amt] <> 0
   OR [GL COA CY Period 7 Amt] <> 0
   OR [GL COA CY Period 8 Amt] <> 0
   OR [GL COA CY Period 9 Amt] <> 0
   OR [GL COA CY Period 10 Amt] <> 0
   OR [GL COA CY Period 11 Amt] <> 0
   OR [GL COA CY Period 12 Amt] <> 0
   OR [GL COA CY Period 13 Amt] <> 0
   OR [GL COA PY Period 1 Amt] <> 0
   OR [GL COA PY Period 2 Amt] <> 0
   OR [GL COA PY Period 3 Amt] <> 0
   OR [GL COA PY Period 4 Amt] <> 0
   OR [GL COA PY Period 5 Amt] <> 0
   OR [GL COA PY Period 6 Amt] <> 0
   OR [GL COA PY Period 7 Amt] <> 0
   OR [GL COA PY Period 8 Amt] <> 0
   OR [GL COA PY Period 9 Amt] <> 0
   OR [GL COA PY Period 10 Amt] <> 0
   OR [GL COA PY Period 11 Amt] <> 0
   OR [GL COA PY Period 12 Amt] <> 0
   OR [GL COA PY Period 13 Amt] <> 0
   OR [GL COA BUD Period 1 Amt] <> 0
   OR [GL COA BUD Period 2 Amt] <> 0
   OR [GL COA BUD Period 3 Amt] <> 0
   OR [GL COA BUD Period 4 Amt] <> 0
   OR [GL COA BUD Period 5 Amt] <> 0
   OR [GL COA BUD Period 6 Amt] <> 0
   OR [GL COA BUD Period 7 Amt] <> 0
   OR [GL COA BUD Period 8 Amt] <> 0
   OR [GL COA BUD Period 9 Amt] <> 0
   OR [GL COA BUD Period 10 Amt] <> 0
   OR [GL COA BUD Period 11 Amt] <> 0
   OR [GL COA BUD Period 12 Amt] <> 0
   OR [GL COA BUD Period 13 Amt] <> 0
UNION ALL SELECT [GL TRANSD Account] FROM [GL Transaction Detail]
GO
CREATE VIEW [projSYSSetupGL] AS SELECT [SYS COM ID], [SYS COM Post to GL], [SYS COM GL Post By Date], [SYS COM Fiscal Year],
  [SYS COM Fiscal Start Date], [SYS COM Fiscal End Date], [SYS COM Fiscal Dist Type], [SYS COM GL Number],
  [SYS COM Ledger Color], [SYS COM PO Form]
  FROM [SYS Company]
GO
CREATE TABLE [GL Account Totals] (
  [GL ACT Account] VARCHAR(20) NOT NULL,
  [GL ACT Period] INTEGER NOT NULL,
  [GL ACT Debit Amount] BIGINT DEFAULT 0,
  [GL ACT Credit Amount] BIGINT DEFAULT 0,
  PRIMARY KEY ([GL ACT Account], [GL ACT Period])
) WITH (fillfactor = 50, autovacuum_vacuum_threshold = 100, autovacuum_vacuum_scale_factor = 0.01)
GO
