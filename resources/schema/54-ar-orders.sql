CREATE TABLE [AR Order] (
  [AR ORDER Document #] INTEGER PRIMARY KEY AUTOINCREMENT,
  [AR ORDER Ext Document #] VARCHAR(50),
  [AR ORDER Document Type] VARCHAR(50),
  [AR ORDER Date] DATE,
  [AR ORDER Due Date] DATE,
  [AR ORDER Ship Date] DATE,
  [AR ORDER Check Date] DATE,
  [AR ORDER Customer ID] VARCHAR(20),
  [AR ORDER Bill To] VARCHAR(50),
  [AR ORDER Billing Customer] VARCHAR(50),
  [AR ORDER Billing Address 1] VARCHAR(50),
  [AR ORDER Billing Address 2] VARCHAR(50),
  [AR ORDER Billing City] VARCHAR(50),
  [AR ORDER Billing State] VARCHAR(20),
  [AR ORDER Billing Postal] VARCHAR(20),
  [AR ORDER Billing Country] VARCHAR(50),
  [AR ORDER Shipping ID] VARCHAR(20),
  [AR ORDER Ship To] VARCHAR(50),
  [AR ORDER Shipping Customer] VARCHAR(50),
  [AR ORDER Shipping Address 1] VARCHAR(50),
  [AR ORDER Shipping Address 2] VARCHAR(50),
  [AR ORDER Shipping City] VARCHAR(50),
  [AR ORDER Shipping State] VARCHAR(20),
  [AR ORDER Shipping Postal] VARCHAR(20),
  [AR ORDER Shipping Country] VARCHAR(50),
  [AR ORDER Salesperson] VARCHAR(20),
  [AR ORDER Tax Group] VARCHAR(20),
  [AR ORDER Payment Terms] VARCHAR(50),
  [AR ORDER Shipping Method] VARCHAR(50),
  [AR ORDER Payment Method] VARCHAR(50),
  [AR ORDER Recur Type] VARCHAR(50),
  [AR ORDER PO ID] VARCHAR(50),
  [AR ORDER Tax Exempt ID] VARCHAR(50),
  [AR ORDER Description] VARCHAR(255),
  [AR ORDER Message] VARCHAR(255),
  [AR ORDER Notes] TEXT,
  [AR ORDER Department] VARCHAR(50),
  [AR ORDER Apply To Number] VARCHAR(50),
  [AR ORDER Check Number] VARCHAR(30),
  [AR ORDER Check Acct ID] VARCHAR(20),
  [AR ORDER Subtotal] BIGINT DEFAULT 0,
  [AR ORDER Discount Amount] BIGINT DEFAULT 0,
  [AR ORDER Sales Tax] BIGINT DEFAULT 0,
  [AR ORDER Freight] BIGINT DEFAULT 0,
  [AR ORDER Total] BIGINT DEFAULT 0,
  [AR ORDER Taxable Subtotal] BIGINT DEFAULT 0,
  [AR ORDER Amount Paid] BIGINT DEFAULT 0,
  [AR ORDER Balance Due] BIGINT DEFAULT 0,
  [AR ORDER Undistributed Amt] BIGINT DEFAULT 0,
  [AR ORDER Commission] BIGINT DEFAULT 0,
  [AR ORDER Commissionable Sales] BIGINT DEFAULT 0,
  [AR ORDER Discount Percent] DOUBLE PRECISION DEFAULT 0,
  [AR ORDER Tax Percent] DOUBLE PRECISION DEFAULT 0,
  [AR ORDER Tax Freight] SMALLINT DEFAULT 0,
  [AR ORDER Recurring YN] SMALLINT DEFAULT 0,
  [AR ORDER Posted YN] SMALLINT DEFAULT 0,
  [AR ORDER Invoiced] SMALLINT DEFAULT 0,
  [AR ORDER Quote Document #] VARCHAR(50),
  [AR ORDER Version] INTEGER DEFAULT 0
)
GO
CREATE UNIQUE INDEX [AR Order Ext Document] ON [AR Order] ([AR ORDER Ext Document #])
GO
CREATE INDEX [AR Order Type] ON [AR Order] ([AR ORDER Document Type])
GO
CREATE TABLE [AR Order Detail] (
  [AR ORDERD ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [AR ORDERD Document #] INTEGER NOT NULL REFERENCES [AR Order] ([AR ORDER Document #]) ON DELETE CASCADE,
  [AR ORDERD Item ID] VARCHAR(50),
  [AR ORDERD Description] VARCHAR(255),
  [AR ORDERD Units] VARCHAR(20),
  [AR ORDERD Qty] DOUBLE PRECISION DEFAULT 0,
  [AR ORDERD Qty To Invoice] DOUBLE PRECISION DEFAULT 0,
  [AR ORDERD Unit Price] BIGINT DEFAULT 0,
  [AR ORDERD Item Total] BIGINT DEFAULT 0,
  [AR ORDERD Item Cost] BIGINT DEFAULT 0,
  [AR ORDERD Discount %] DOUBLE PRECISION DEFAULT 0,
  [AR ORDERD Tax Rate] DOUBLE PRECISION DEFAULT 0,
  [AR ORDERD Tax] SMALLINT DEFAULT 0,
  [AR ORDERD Posting Account] VARCHAR(20),
  [AR ORDERD Project] VARCHAR(50),
  [AR ORDERD Department] VARCHAR(50),
  [AR ORDERD Row Type] VARCHAR(10),
  [AR ORDERD Account Type] VARCHAR(50),
  [AR ORDERD Date] DATE
)
GO
CREATE INDEX [AR Order Detail Document] ON [AR Order Detail] ([AR ORDERD Document #])
GO
CREATE TABLE [AR Order Tracking] (
  [Order ID] INTEGER NOT NULL,
  [Invoice ID] INTEGER NOT NULL
)
GO
CREATE INDEX [AR Order Tracking Order] ON [AR Order Tracking] ([Order ID])
GO
CREATE TABLE [Order Numbers] (
  [Document ID] VARCHAR(50)
)
GO
CREATE VIEW [projARQuote] AS SELECT MAX([AR ORDER Document #]) AS [max_ID] FROM [AR Order]
GO
CREATE VIEW [projARSales7] AS SELECT MAX([AR ORDER Document #]) AS [max_ID] FROM [AR Order]
GO
