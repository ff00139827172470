CREATE TABLE [AP Purchase] (
  [AP PO Document No] INTEGER PRIMARY KEY AUTOINCREMENT,
  [AP PO Ext Document No] VARCHAR(50),
  [AP PO Document Type] VARCHAR(20),
  [AP PO Saved YN] SMALLINT DEFAULT 0,
  [AP PO Posted YN] SMALLINT DEFAULT 0,
  [AP PO Open YN] SMALLINT DEFAULT 0,
  [AP PO Check Print YN] SMALLINT DEFAULT 0,
  [AP PO Date] DATE,
  [AP PO Due Date] DATE,
  [AP PO Vendor Invoice No] VARCHAR(50),
  [AP PO Taxes YN] SMALLINT DEFAULT 0,
  [AP PO Vendor ID] VARCHAR(20),
  [AP PO Vendor Info] VARCHAR(255),
  [AP PO Vendor Name] VARCHAR(50),
  [AP PO Address 1] VARCHAR(50),
  [AP PO Address 2] VARCHAR(50),
  [AP PO City] VARCHAR(50),
  [AP PO State] VARCHAR(20),
  [AP PO Postal] VARCHAR(20),
  [AP PO Country] VARCHAR(50),
  [AP PO Remit To] VARCHAR(50),
  [AP PO Remit Name] VARCHAR(50),
  [AP PO Remit Address 1] VARCHAR(50),
  [AP PO Remit Address 2] VARCHAR(50),
  [AP PO Remit City] VARCHAR(50),
  [AP PO Remit State] VARCHAR(20),
  [AP PO Remit Postal] VARCHAR(20),
  [AP PO Remit Country] VARCHAR(50),
  [AP PO Date Requested] DATE,
  [AP PO Ship Method] VARCHAR(50),
  [AP PO Ordered by] VARCHAR(50),
  [AP PO Payment Terms] VARCHAR(50),
  [AP PO Payment Method] VARCHAR(50),
  [AP PO Discount Percent] DOUBLE PRECISION DEFAULT 0,
  [AP PO Discount Amt] BIGINT DEFAULT 0,
  [AP PO Subtotal] BIGINT DEFAULT 0,
  [AP PO Misc Percent] DOUBLE PRECISION DEFAULT 0,
  [AP PO Misc Charges] BIGINT DEFAULT 0,
  [AP PO Tax Percent] DOUBLE PRECISION DEFAULT 0,
  [AP PO Shipping] BIGINT DEFAULT 0,
  [AP PO Total Amount] BIGINT DEFAULT 0,
  [AP PO Amount Paid] BIGINT DEFAULT 0,
  [AP PO Balance Due] BIGINT DEFAULT 0,
  [AP PO Description] VARCHAR(255),
  [AP PO Message] VARCHAR(255),
  [AP PO Existing PO] VARCHAR(50),
  [AP PO Existing PO Number] VARCHAR(50),
  [AP PO Undistributed Amt] BIGINT DEFAULT 0,
  [AP PO Check Number] VARCHAR(50),
  [AP PO Check Acct ID] VARCHAR(20),
  [AP PO Check Date] DATE,
  [AP PO Notes] TEXT,
  [AP PO Department] VARCHAR(20),
  [AP PO Recurring YN] SMALLINT DEFAULT 0,
  [AP PO Cleared YN] SMALLINT DEFAULT 0,
  [AP PO Computer Check] SMALLINT DEFAULT 0,
  [AP PO Default GL] VARCHAR(20),
  [AP PO Version] INTEGER DEFAULT 0
)
GO
CREATE INDEX [AP Purchase Type Ext No] ON [AP Purchase] ([AP PO Document Type], [AP PO Ext Document No])
GO
-- A document's number is its kind's alone, so that two windows adding at once cannot both store it; the
-- opening invoices of the vendors are not numbered by kind and are left out.
CREATE UNIQUE INDEX [AP Purchase Kind Number] ON [AP Purchase] ([AP PO Document Type], [AP PO Ext Document No])
  WHERE [AP PO Document Type] <> 'Beginning Balance'
GO
CREATE INDEX [AP Purchase Vendor] ON [AP Purchase] ([AP PO Vendor ID])
GO
-- A vendor's documents and payments are found by the vendor's ID in any case.
CREATE INDEX [AP Purchase Vendor Folded] ON [AP Purchase] (LOWER([AP PO Vendor ID]))
GO
-- The unposted documents of a kind in the order they were made, which the document windows tell of as
-- waiting, without reading the posted ones.
CREATE INDEX [AP Purchase Unposted] ON [AP Purchase] ([AP PO Document Type], [AP PO Document No]) WHERE COALESCE([AP PO Posted YN], 0) = 0
GO
CREATE TABLE [AP Payment Header] (
  [AP PAY ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [AP PAY Vendor No] VARCHAR(20),
  [AP PAY Check No] VARCHAR(50),
  [AP PAY Bank Account] VARCHAR(20),
  [AP PAY Transaction Date] DATE,
  [AP PAY Type] VARCHAR(30),
  [AP PAY Amount] BIGINT DEFAULT 0,
  [AP PAY UnApplied Amount] BIGINT DEFAULT 0,
  [AP PAY Credit Amount] BIGINT DEFAULT 0,
  [AP PAY Class] SMALLINT,
  [AP PAY Status] VARCHAR(20),
  [AP PAY Notes] TEXT,
  [AP PAY Posted YN] SMALLINT DEFAULT 0,
  [AP PAY Void] SMALLINT DEFAULT 0,
  [AP PAY Credit YN] SMALLINT DEFAULT 0,
  [AP PAY Recurring YN] SMALLINT DEFAULT 0,
  [AP PAY Cleared] SMALLINT DEFAULT 0,
  [AP PAY Reconciled] SMALLINT DEFAULT 0
)
GO
CREATE INDEX [AP Payment Header Vendor Check] ON [AP Payment Header] ([AP PAY Vendor No], [AP PAY Check No])
GO
CREATE INDEX [AP Payment Header Check Bank] ON [AP Payment Header] ([AP PAY Check No], [AP PAY Bank Account])
GO
CREATE INDEX [AP Payment Header Vendor Folded] ON [AP Payment Header] (LOWER([AP PAY Vendor No]))
GO
-- A bank's payments of a time and those not yet reconciled, which its reconciliation reads.
CREATE INDEX [AP Payment Header Bank Date] ON [AP Payment Header] ([AP PAY Bank Account], [AP PAY Transaction Date])
GO
CREATE INDEX [AP Payment Header Bank Open] ON [AP Payment Header] ([AP PAY Bank Account], [AP PAY Transaction Date]) WHERE COALESCE([AP PAY Reconciled], 0) = 0
GO
