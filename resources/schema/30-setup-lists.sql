CREATE TABLE [LIST Item Categories] (
  [Category ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Category] VARCHAR(20) NOT NULL UNIQUE
)
GO
CREATE VIEW [projItemCategory] AS SELECT [Category], [Category ID] FROM [LIST Item Categories] ORDER BY [Category ID]
GO
CREATE TABLE [LIST Payment Methods] (
  [Payment Method ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [LIST PAY Method] VARCHAR(20) NOT NULL UNIQUE
)
GO
CREATE VIEW [projLISTPAYMethod] AS SELECT [LIST PAY Method], [Payment Method ID] FROM [LIST Payment Methods] ORDER BY [Payment Method ID]
GO
CREATE TABLE [LIST Customer Types] (
  [Customer Type ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Customer Type] VARCHAR(20) NOT NULL UNIQUE
)
GO
CREATE VIEW [projListCustTypes] AS SELECT [Customer Type], [Customer Type ID] FROM [LIST Customer Types] ORDER BY [Customer Type ID]
GO
CREATE TABLE [LIST Item Types] (
  [Item Type ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Type] VARCHAR(20) NOT NULL UNIQUE
)
GO
CREATE VIEW [projListItemTypes] AS SELECT [Type], [Item Type ID] FROM [LIST Item Types] ORDER BY [Item Type ID]
GO
CREATE TABLE [LIST Credit Cards] (
  [LIST CC ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [LIST CC Name] VARCHAR(30),
  [LIST CC Cardholder] VARCHAR(50),
  [LIST CC Card No] VARCHAR(25),
  [LIST CC Exp Date] DATE,
  [LIST Account Number] VARCHAR(20)
)
GO
CREATE TABLE [LIST Payment Terms] (
  [LIST PAY ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [LIST PAY Description] VARCHAR(50) NOT NULL UNIQUE,
  [LIST PAY Net Days] DOUBLE PRECISION,
  [LIST PAY Discount] DOUBLE PRECISION,
  [LIST PAY Discount Days] DOUBLE PRECISION,
  [LIST PAY Expire Day] DOUBLE PRECISION
)
GO
CREATE TABLE [LIST Employee Types] (
  [Employee Type ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [LIST EMPLOYEE Types] VARCHAR(20) NOT NULL UNIQUE,
  [LIST EMPLOYEE Description] TEXT
)
GO
CREATE VIEW [projEmpTypes] AS SELECT [LIST EMPLOYEE Types], [LIST EMPLOYEE Description], [Employee Type ID] FROM [LIST Employee Types] ORDER BY [Employee Type ID]
GO
CREATE TABLE [LIST Project Types] (
  [Project Type ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [LIST PROJECT Types] VARCHAR(20) NOT NULL UNIQUE,
  [LIST PROJECT Description] TEXT
)
GO
CREATE VIEW [projLProjT] AS SELECT [LIST PROJECT Types], [LIST PROJECT Description], [Project Type ID] FROM [LIST Project Types] ORDER BY [Project Type ID]
GO
CREATE TABLE [LIST Shipping Methods] (
  [Shipping Method ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [LIST SHIP Method] VARCHAR(20) NOT NULL UNIQUE
)
GO
CREATE VIEW [projListShipMethod] AS SELECT [LIST SHIP Method], [Shipping Method ID] FROM [LIST Shipping Methods] ORDER BY [Shipping Method ID]
GO
CREATE TABLE [LIST Vendor Types] (
  [Vendor Type ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [LIST VENDOR Types] VARCHAR(20) NOT NULL UNIQUE
)
GO
CREATE VIEW [projLISTVENDORTypes] AS SELECT [LIST VENDOR Types], [Vendor Type ID] FROM [LIST Vendor Types] ORDER BY [Vendor Type ID]
GO
CREATE VIEW [projSYSShipMethod] AS SELECT [Shipping Methods] FROM [SYS Setup]
GO
-- Names compare without letter case: "TOOLS" is a duplicate of "Tools".
CREATE UNIQUE INDEX [LIST Item Categories Category folded] ON [LIST Item Categories] (torvik_fold([Category]))
GO
CREATE UNIQUE INDEX [LIST Payment Methods LIST PAY Method folded] ON [LIST Payment Methods] (torvik_fold([LIST PAY Method]))
GO
CREATE UNIQUE INDEX [LIST Customer Types Customer Type folded] ON [LIST Customer Types] (torvik_fold([Customer Type]))
GO
CREATE UNIQUE INDEX [LIST Item Types Type folded] ON [LIST Item Types] (torvik_fold([Type]))
GO
CREATE UNIQUE INDEX [LIST Payment Terms LIST PAY Description folded] ON [LIST Payment Terms] (torvik_fold([LIST PAY Description]))
GO
CREATE UNIQUE INDEX [LIST Employee Types LIST EMPLOYEE Types folded] ON [LIST Employee Types] (torvik_fold([LIST EMPLOYEE Types]))
GO
CREATE UNIQUE INDEX [LIST Project Types LIST PROJECT Types folded] ON [LIST Project Types] (torvik_fold([LIST PROJECT Types]))
GO
CREATE UNIQUE INDEX [LIST Shipping Methods LIST SHIP Method folded] ON [LIST Shipping Methods] (torvik_fold([LIST SHIP Method]))
GO
CREATE UNIQUE INDEX [LIST Vendor Types LIST VENDOR Types folded] ON [LIST Vendor Types] (torvik_fold([LIST VENDOR Types]))
GO
