CREATE TABLE [AR Sales] (
  [AR SALE Document #] INTEGER PRIMARY KEY AUTOINCREMENT,
  [AR SALE Ext Document #] VARCHAR(50),
  [AR SALE Document Type] VARCHAR(50),
  [AR SALE Saved YN] SMALLINT DEFAULT 0,
  [AR SALE Posted YN] SMALLINT DEFAULT 0,
  [AR SALE Service YN] SMALLINT DEFAULT 0,
  [AR SALE Date] DATE,
  [AR SALE Due Date] DATE,
  [AR SALE PO ID] VARCHAR(50),
  [AR SALE Tax Exempt ID] VARCHAR(50),
  [AR SALE Tax Group] VARCHAR(20),
  [AR SALE Customer ID] VARCHAR(20),
  [AR SALE Bill To] VARCHAR(50),
  [AR SALE Billing Customer] VARCHAR(50),
  [AR SALE Billing Address 1] VARCHAR(50),
  [AR SALE Billing Address 2] VARCHAR(50),
  [AR SALE Billing City] VARCHAR(50),
  [AR SALE Billing State] VARCHAR(20),
  [AR SALE Billing Postal] VARCHAR(20),
  [AR SALE Billing Country] VARCHAR(50),
  [AR SALE Ship Date] DATE,
  [AR SALE Shipping ID] VARCHAR(20),
  [AR SALE Ship To] VARCHAR(50),
  [AR SALE Shipping Customer] VARCHAR(50),
  [AR SALE Shipping Address 1] VARCHAR(50),
  [AR SALE Shipping Address 2] VARCHAR(50),
  [AR SALE Shipping City] VARCHAR(50),
  [AR SALE Shipping State] VARCHAR(20),
  [AR SALE Shipping Postal] VARCHAR(20),
  [AR SALE Shipping Country] VARCHAR(50),
  [AR SALE Shipping Method] VARCHAR(50),
  [AR SALE Salesperson] VARCHAR(20),
  [AR SALE Payment Terms] VARCHAR(50),
  [AR SALE Payment Method] VARCHAR(50),
  [AR SALE Subtotal] BIGINT DEFAULT 0,
  [AR SALE Discount Percent] DOUBLE PRECISION DEFAULT 0,
  [AR SALE Discount Amount] BIGINT DEFAULT 0,
  [AR SALE Tax Percent] DOUBLE PRECISION DEFAULT 0,
  [AR SALE Sales Tax] BIGINT DEFAULT 0,
  [AR SALE Freight] BIGINT DEFAULT 0,
  [AR SALE Total] BIGINT DEFAULT 0,
  [AR SALE Amount Paid] BIGINT NOT NULL DEFAULT 0,
  [AR SALE Balance Due] BIGINT DEFAULT 0,
  [AR SALE Undistributed Amt] BIGINT DEFAULT 0,
  [AR SALE Commission] BIGINT DEFAULT 0,
  [AR SALE Commissionable Sales] BIGINT DEFAULT 0,
  [AR SALE Commissionable Cost] BIGINT DEFAULT 0,
  [AR SALE Description] VARCHAR(255),
  [AR SALE Message] VARCHAR(255),
  [AR SALE Apply to Number] VARCHAR(50),
  [AR SALE Check Number] VARCHAR(30),
  [AR SALE Check Acct ID] VARCHAR(20),
  [AR SALE Check Date] DATE,
  [AR SALE Quote Document #] VARCHAR(50),
  [AR SALE Notes] TEXT,
  [AR SALE Department] VARCHAR(50),
  [AR SALE Taxable Subtotal] BIGINT DEFAULT 0,
  [AR SALE Tax Freight] SMALLINT DEFAULT 0,
  [AR SALE Recurring YN] SMALLINT DEFAULT 0,
  [AR SALE Cleared] SMALLINT DEFAULT 0,
  [AR SALE Recur Type] VARCHAR(50),
  [AR SALE Next Recur] DATE,
  [AR SALE Commission Paid] SMALLINT DEFAULT 0,
  [AR SALE Select To Pay] SMALLINT DEFAULT 0,
  [AR SALE Version] INTEGER DEFAULT 0
)
GO
CREATE UNIQUE INDEX [AR Sales Ext Document] ON [AR Sales] ([AR SALE Ext Document #])
GO
-- The documents of a kind in the order they were made: the document windows read the numbers of a kind
-- from it alone, without the documents.
CREATE INDEX [AR Sales Type Number] ON [AR Sales] ([AR SALE Document Type], [AR SALE Document #])
GO
CREATE INDEX [AR Sales Customer] ON [AR Sales] ([AR SALE Customer ID])
GO
-- A customer's documents are found by the customer's ID in any case.
CREATE INDEX [AR Sales Customer Folded] ON [AR Sales] (LOWER([AR SALE Customer ID]))
GO
-- The unposted documents of a kind in the order they were made, which the document windows tell of as
-- waiting, without reading the posted ones.
CREATE INDEX [AR Sales Unposted] ON [AR Sales] ([AR SALE Document Type], [AR SALE Document #]) WHERE COALESCE([AR SALE Posted YN], 0) = 0
GO
-- The documents whose commission is neither paid nor selected to pay, which the pay run screen selects
-- each time it opens: found without reading every document of the book. The flag is tested as itself
-- (not through COALESCE) so that a server's statistics of it tell how few they are.
CREATE INDEX [AR Sales Commission Unselected] ON [AR Sales] ([AR SALE Document #])
  WHERE [AR SALE Commission Paid] = 0 AND ([AR SALE Select To Pay] <> 1 OR [AR SALE Select To Pay] IS NULL)
GO
CREATE TABLE [AR Sales Detail] (
  [AR SALED ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [AR SALED Document #] INTEGER NOT NULL REFERENCES [AR Sales] ([AR SALE Document #]) ON DELETE CASCADE,
  [AR SALED Qty] DOUBLE PRECISION DEFAULT 0,
  [AR SALED Date] DATE,
  [AR SALED Item Id] VARCHAR(50),
  [AR SALED Units] VARCHAR(20),
  [AR SALED Discount %] DOUBLE PRECISION DEFAULT 0,
  [AR SALED Tax] SMALLINT DEFAULT 0,
  [AR SALED Tax Rate] DOUBLE PRECISION DEFAULT 0,
  [AR SALED Description] VARCHAR(255),
  [AR SALED Row Type] VARCHAR(10),
  [AR SALED Item Cost] BIGINT DEFAULT 0,
  [AR SALED Unit Price] BIGINT DEFAULT 0,
  [AR SALED Item Total] BIGINT DEFAULT 0,
  [AR SALED Posting Account] VARCHAR(20),
  [AR SALED Department] VARCHAR(50),
  [AR SALED Project] VARCHAR(50),
  [AR SALED Account Type] VARCHAR(50)
)
GO
CREATE INDEX [AR Sales Detail Document] ON [AR Sales Detail] ([AR SALED Document #])
GO
CREATE VIEW [projARSales3] AS SELECT [SYS TAXGRP ID], [SYS TAXGRP Name] FROM [SYS Tax Group] ORDER BY [SYS TAXGRP ID]
GO
CREATE VIEW [projARSales5] AS SELECT MAX([AR SALE Document #]) AS [max_ID] FROM [AR Sales]
GO
