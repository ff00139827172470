-- Inventory adjustments: stock up ("Increase") or down ("Decrease") by line, posted to the items'
-- quantity and costs and, when Post To GL is set, to the ledger. Money is in ten-thousandths.
CREATE TABLE [INV Adjustment] (
  [INV ADJ Document No] INTEGER PRIMARY KEY AUTOINCREMENT,
  [INV ADJ Ext Document No] VARCHAR(30),
  [INV ADJ Date] DATE,
  [INV ADJ Type] VARCHAR(20),
  [INV ADJ Reason] VARCHAR(100),
  [INV ADJ Notes] VARCHAR(255),
  [INV ADJ Posted YN] SMALLINT DEFAULT 0,
  [INV ADJ Post To GL YN] SMALLINT DEFAULT 1,
  [INV ADJ Version] INTEGER DEFAULT 0
)
GO
CREATE UNIQUE INDEX [INV Adjustment Ext Document] ON [INV Adjustment] ([INV ADJ Ext Document No])
GO
CREATE TABLE [INV Adjustment Detail] (
  [INV ADJD ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [INV ADJD Document No] INTEGER NOT NULL REFERENCES [INV Adjustment] ([INV ADJ Document No]) ON DELETE CASCADE,
  [INV ADJD Item ID] VARCHAR(30),
  [INV ADJD Description] VARCHAR(50),
  [INV ADJD Posting Account] VARCHAR(20),
  [INV ADJD Original Qty] DOUBLE PRECISION DEFAULT 0,
  [INV ADJD Adjusted Qty] DOUBLE PRECISION DEFAULT 0,
  [INV ADJD Cost] BIGINT DEFAULT 0,
  [INV ADJD Project] VARCHAR(50),
  [INV ADJD Department] VARCHAR(50)
)
GO
CREATE INDEX [INV Adjustment Detail Document] ON [INV Adjustment Detail] ([INV ADJD Document No])
GO
-- The next visible number of a new adjustment starts from this.
CREATE VIEW [projInvAdjNumber] AS SELECT MAX([INV ADJ Document No]) AS [max_ID] FROM [INV Adjustment]
GO
-- The adjustment finder's list: the posted flag as "Yes" or "No".
CREATE VIEW [projInvAdjFind] AS SELECT [INV ADJ Document No], [INV ADJ Ext Document No], [INV ADJ Type], [INV ADJ Date],
  [INV ADJ Reason], CASE WHEN COALESCE([INV ADJ Posted YN], 0) <> 0 THEN 'Yes' ELSE 'No' END AS [INV ADJ Posted]
  FROM [INV Adjustment]
GO
-- The visible numbers of all adjustments, refilled when the adjustment window closes.
CREATE TABLE [Adjustment Numbers] (
  [Document ID] VARCHAR(30)
)
GO
-- Production: assemblies built, posted to the assemblies' stock and cost and out of their components'
-- stock (with a history row per component consumed); the ledger follows the value moved between
-- inventory accounts.
CREATE TABLE [INV Production] (
  [INV PRO Document No] INTEGER PRIMARY KEY AUTOINCREMENT,
  [INV PRO Ext Document No] VARCHAR(30),
  [INV PRO Date] DATE,
  [INV PRO Type] VARCHAR(20),
  [INV PRO Memo] VARCHAR(100),
  [INV PRO Notes] VARCHAR(255),
  [INV PRO Posted YN] SMALLINT DEFAULT 0,
  [INV PRO Version] INTEGER DEFAULT 0
)
GO
CREATE UNIQUE INDEX [INV Production Ext Document] ON [INV Production] ([INV PRO Ext Document No])
GO
CREATE TABLE [INV Production Detail] (
  [INV PROD ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [INV PROD Document No] INTEGER NOT NULL REFERENCES [INV Production] ([INV PRO Document No]) ON DELETE CASCADE,
  [INV PROD Item ID] VARCHAR(30),
  [INV PROD Description] VARCHAR(50),
  [INV PROD Quantity] DOUBLE PRECISION DEFAULT 0,
  [INV PROD Cost] BIGINT DEFAULT 0,
  [INV PROD Ext Cost] BIGINT DEFAULT 0,
  [INV PROD Project] VARCHAR(50)
)
GO
CREATE INDEX [INV Production Detail Document] ON [INV Production Detail] ([INV PROD Document No])
GO
CREATE VIEW [projInvProdNumber] AS SELECT MAX([INV PRO Document No]) AS [max_ID] FROM [INV Production]
GO
-- One row per production document; the number list is refilled from it.
CREATE VIEW [projInvProd] AS SELECT [INV PRO Document No], [INV PRO Ext Document No] FROM [INV Production]
GO
CREATE VIEW [projInvProdFind] AS SELECT [INV PRO Document No], [INV PRO Ext Document No], [INV PRO Type], [INV PRO Date],
  [INV PRO Memo], CASE WHEN COALESCE([INV PRO Posted YN], 0) <> 0 THEN 'Yes' ELSE 'No' END AS [INV PRO Posted]
  FROM [INV Production]
GO
CREATE TABLE [Production Numbers] (
  [Document ID] VARCHAR(30)
)
GO
-- Every assembly's bill of materials flattened to the items one build takes out of stock: one row per
-- (assembly, item directly above, component), "Main" above a direct component. Refilled when the
-- production window opens; posting flattens afresh and does not depend on it.
CREATE TABLE [INV Kit Items 2] (
  [INV KIT Line ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [INV KIT Item ID] VARCHAR(30) NOT NULL,
  [INV KIT SubAssem ID] VARCHAR(30),
  [INV KIT Sub Item ID] VARCHAR(30),
  [INV KIT Qty] DOUBLE PRECISION DEFAULT 0
)
GO
CREATE INDEX [INV Kit Items 2 Assembly] ON [INV Kit Items 2] (LOWER([INV KIT Item ID]))
GO
