-- The item master, kept by the item window. Qty On Hand, Last Cost and Average Cost are written only by
-- posting (invoices, returns, receivings, returns to vendor, adjustments, production), Qty On Order by
-- purchasing; Unit and Price are copied from the default price break. Money is in ten-thousandths.
CREATE TABLE [INV Items] (
  [INV ITEM Id] VARCHAR(30) NOT NULL PRIMARY KEY,
  [INV ITEM Description] VARCHAR(50),
  [INV ITEM Type] VARCHAR(20),
  [INV ITEM Category] VARCHAR(20),
  [INV ITEM Commissionable YN] SMALLINT DEFAULT 0,
  [INV ITEM Taxable YN] SMALLINT DEFAULT 0,
  [INV ITEM Inactive YN] SMALLINT DEFAULT 0,
  [INV ITEM Sales Account] VARCHAR(20),
  [INV ITEM Inventory Account] VARCHAR(20),
  [INV ITEM Cost of Sales Account] VARCHAR(20),
  [INV ITEM Vendor ID] VARCHAR(20),
  [INV ITEM Vendors Number] VARCHAR(30),
  [INV ITEM Reorder Qty] DOUBLE PRECISION DEFAULT 0,
  [INV ITEM Costing Method] DOUBLE PRECISION DEFAULT 0,
  [INV ITEM Standard Cost] BIGINT DEFAULT 0,
  [INV ITEM Last Cost] BIGINT DEFAULT 0,
  [INV ITEM Average Cost] BIGINT DEFAULT 0,
  [INV ITEM Qty On Hand] DOUBLE PRECISION DEFAULT 0,
  [INV ITEM Qty On Order] DOUBLE PRECISION DEFAULT 0,
  [INV ITEM Unit] VARCHAR(20),
  [INV ITEM Price] BIGINT DEFAULT 0,
  [INV ITEM New Price] BIGINT DEFAULT 0,
  [INV ITEM Notes] TEXT
) WITH (fillfactor = 70, autovacuum_vacuum_threshold = 100, autovacuum_vacuum_scale_factor = 0.01)
GO
-- Item IDs compare without letter case: "bolt" and "BOLT" are one item.
CREATE UNIQUE INDEX [INV Items Id Folded] ON [INV Items] (LOWER([INV ITEM Id]))
GO
-- The item window's rows, in ID order; writes go to [INV Items].
CREATE VIEW [projSYSSetupItems] AS SELECT [INV ITEM Id], [INV ITEM Description], [INV ITEM Type], [INV ITEM Category],
  [INV ITEM Commissionable YN], [INV ITEM Taxable YN], [INV ITEM Inactive YN], [INV ITEM Sales Account],
  [INV ITEM Inventory Account], [INV ITEM Cost of Sales Account], [INV ITEM Vendor ID], [INV ITEM Vendors Number],
  [INV ITEM Reorder Qty], [INV ITEM Costing Method], [INV ITEM Standard Cost], [INV ITEM Last Cost],
  [INV ITEM Average Cost], [INV ITEM Qty On Hand], [INV ITEM Qty On Order], [INV ITEM Unit], [INV ITEM Price]
  FROM [INV Items] ORDER BY [INV ITEM Id]
GO
-- An item's selling units and prices; one default per item. The rows stay when their item is deleted.
CREATE TABLE [INV Items Break] (
  [INV BREAK Line ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [INV BREAK ID] VARCHAR(30) NOT NULL,
  [INV BREAK Description] VARCHAR(50),
  [INV BREAK Qty] DOUBLE PRECISION DEFAULT 0,
  [INV BREAK Unit] VARCHAR(20),
  [INV BREAK Amount] BIGINT DEFAULT 0,
  [INV BREAK Price] BIGINT DEFAULT 0,
  [INV BREAK Default] SMALLINT DEFAULT 0
)
GO
CREATE INDEX [INV Items Break Item] ON [INV Items Break] (LOWER([INV BREAK ID]))
GO
-- An assembly's components, one level deep. The same component may be listed twice.
CREATE TABLE [INV KIT Items] (
  [INV KIT Line ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [INV KIT Item ID] VARCHAR(30) NOT NULL,
  [INV KIT Sub Item ID] VARCHAR(30),
  [INV KIT Qty] DOUBLE PRECISION DEFAULT 0
)
GO
CREATE INDEX [INV KIT Items Assembly] ON [INV KIT Items] (LOWER([INV KIT Item ID]))
GO
-- Stock movements recorded by posting (production writes one row per consumed component); never changed.
CREATE TABLE [INV History] (
  [INV HIST ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [INV HIST Document No] VARCHAR(30),
  [INV HIST Type] VARCHAR(20),
  [INV HIST Date] DATE,
  [INV HIST Item ID] VARCHAR(30),
  [INV HIST Quantity] DOUBLE PRECISION DEFAULT 0,
  [INV HIST Cost] BIGINT DEFAULT 0,
  [INV HIST Memo] VARCHAR(255)
)
GO
CREATE INDEX [INV History Item] ON [INV History] (LOWER([INV HIST Item ID]))
GO
