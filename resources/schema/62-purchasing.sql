CREATE TABLE [AP Purchase Detail] (
  [AP POD ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [AP POD Document No] INTEGER NOT NULL REFERENCES [AP Purchase] ([AP PO Document No]) ON DELETE CASCADE,
  [AP POD Qty] DOUBLE PRECISION DEFAULT 0,
  [AP POD Item ID] VARCHAR(50),
  [AP POD Description] VARCHAR(255),
  [AP POD Units] VARCHAR(20),
  [AP POD Tax] SMALLINT DEFAULT 0,
  [AP POD Vendor Item ID] VARCHAR(50),
  [AP POD Unit Cost] BIGINT DEFAULT 0,
  [AP POD Item Total] BIGINT DEFAULT 0,
  [AP POD Posting Account] VARCHAR(20),
  [AP POD Department] VARCHAR(50),
  [AP POD Project ID] VARCHAR(50),
  [AP POD Date Received] DATE,
  [AP POD Total Qty Received] DOUBLE PRECISION DEFAULT 0,
  [AP POD 1099 YN] SMALLINT DEFAULT 0,
  [AP POD Recd From PO No] VARCHAR(50),
  [AP POD Account Type] VARCHAR(50),
  [AP POD Row Type] VARCHAR(10),
  [AP POD Open YN] SMALLINT DEFAULT 0,
  [AP POD Default GL] VARCHAR(20)
)
GO
CREATE INDEX [AP Purchase Detail Document] ON [AP Purchase Detail] ([AP POD Document No])
GO
CREATE TABLE [AP Payment Invoice Cross Reference] (
  [AP CROSS ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [AP CROSS Payment ID] INTEGER NOT NULL REFERENCES [AP Payment Header] ([AP PAY ID]) ON DELETE CASCADE,
  [AP CROSS Payed ID] INTEGER,
  [AP CROSS Applied Amount] BIGINT DEFAULT 0,
  [AP CROSS Discount Taken] BIGINT DEFAULT 0,
  [AP CROSS Write Off Amount] BIGINT DEFAULT 0,
  [AP CROSS Cleared] SMALLINT DEFAULT 0
)
GO
CREATE INDEX [AP Payment Cross Payment] ON [AP Payment Invoice Cross Reference] ([AP CROSS Payment ID])
GO
CREATE INDEX [AP Payment Cross Payed] ON [AP Payment Invoice Cross Reference] ([AP CROSS Payed ID])
GO
CREATE VIEW [projARSales6] AS SELECT MAX([AP PO Document No]) AS [max_ID] FROM [AP Purchase]
GO
