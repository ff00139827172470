CREATE VIEW [projARSales4] AS SELECT [EMP ID], [EMP Name] FROM [EMP Employees]
GO
CREATE TABLE [Print Check Work] (
  [Print Check Work ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Workstation] VARCHAR(40) NOT NULL,
  [Vendor ID] VARCHAR(20),
  [Check Number] VARCHAR(50),
  [Total Amount] BIGINT DEFAULT 0,
  [Transaction Date] DATE,
  [Order] INTEGER DEFAULT 0,
  [Visible] SMALLINT DEFAULT 0,
  [Reference #] VARCHAR(50),
  [Invoice Amt] BIGINT DEFAULT 0,
  [Invoice #] VARCHAR(50),
  [Invoice Date] DATE,
  [Amount Paid] BIGINT DEFAULT 0,
  [Discount] BIGINT DEFAULT 0,
  [Net Amt] BIGINT DEFAULT 0
)
GO
CREATE INDEX [Print Check Work Workstation] ON [Print Check Work] ([Workstation])
GO
