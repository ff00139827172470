CREATE TABLE [AR Payment Header] (
  [AR PAY ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [AR PAY Type] VARCHAR(30),
  [AR PAY Check No] VARCHAR(50),
  [AR PAY Customer No] VARCHAR(50),
  [AR PAY Transaction Date] DATE,
  [AR PAY Amount] BIGINT DEFAULT 0,
  [AR PAY UnApplied Amount] BIGINT DEFAULT 0,
  [AR PAY Bank Account] VARCHAR(20),
  [AR PAY Status] VARCHAR(20),
  [AR PAY Posted YN] SMALLINT DEFAULT 0,
  [AR PAY NSF] SMALLINT DEFAULT 0,
  [AR PAY Cleared] SMALLINT DEFAULT 0,
  [AR PAY Reconciled] SMALLINT DEFAULT 0,
  [AR PAY Deposited YN] SMALLINT DEFAULT 0,
  [AR PAY Notes] TEXT,
  [AR PAY Credit Amount] BIGINT DEFAULT 0,
  [AR PAY Class] VARCHAR(50)
)
GO
CREATE INDEX [AR Payment Header Customer] ON [AR Payment Header] ([AR PAY Customer No], [AR PAY Check No])
GO
CREATE INDEX [AR Payment Header Check] ON [AR Payment Header] ([AR PAY Check No])
GO
CREATE INDEX [AR Payment Header Customer Folded] ON [AR Payment Header] (LOWER([AR PAY Customer No]))
GO
-- A bank's receipts of a time and those not yet reconciled, which its reconciliation reads.
CREATE INDEX [AR Payment Header Bank Date] ON [AR Payment Header] ([AR PAY Bank Account], [AR PAY Transaction Date])
GO
CREATE INDEX [AR Payment Header Bank Open] ON [AR Payment Header] ([AR PAY Bank Account], [AR PAY Transaction Date]) WHERE COALESCE([AR PAY Reconciled], 0) = 0
GO
CREATE TABLE [AR Payment Invoice Cross Reference] (
  [AR CROSS ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [AR CROSS Payment ID] INTEGER NOT NULL REFERENCES [AR Payment Header] ([AR PAY ID]) ON DELETE CASCADE,
  [AR CROSS Payed ID] INTEGER,
  [AR CROSS Applied Amount] BIGINT DEFAULT 0,
  [AR CROSS Discount Taken] BIGINT DEFAULT 0,
  [AR CROSS Write Off Amount] BIGINT DEFAULT 0,
  [AR CROSS Cleared] SMALLINT DEFAULT 0
)
GO
CREATE INDEX [AR Payment Cross Payment] ON [AR Payment Invoice Cross Reference] ([AR CROSS Payment ID])
GO
CREATE INDEX [AR Payment Cross Payed] ON [AR Payment Invoice Cross Reference] ([AR CROSS Payed ID])
GO
CREATE VIEW [qryCustomerPayments] AS SELECT x.[AR CROSS ID], x.[AR CROSS Payment ID], x.[AR CROSS Payed ID],
  x.[AR CROSS Applied Amount], x.[AR CROSS Discount Taken], x.[AR CROSS Write Off Amount], x.[AR CROSS Cleared],
  p.[AR PAY ID], p.[AR PAY Type], p.[AR PAY Check No], p.[AR PAY Customer No], p.[AR PAY Transaction Date],
  p.[AR PAY Amount], p.[AR PAY UnApplied Amount], p.[AR PAY Bank Account], p.[AR PAY Status], p.[AR PAY Posted YN],
  p.[AR PAY NSF], p.[AR PAY Cleared], p.[AR PAY Reconciled], p.[AR PAY Deposited YN]
  FROM [AR Payment Invoice Cross Reference] x INNER JOIN [AR Payment Header] p ON p.[AR PAY ID] = x.[AR CROSS Payment ID]
GO
CREATE VIEW [qryCustomerPayments2] AS SELECT [AR PAY ID], [AR PAY Type], [AR PAY Check No], [AR PAY Customer No],
  [AR PAY Transaction Date], [AR PAY Amount], [AR PAY UnApplied Amount], [AR PAY Bank Account], [AR PAY Status],
  [AR PAY Posted YN], [AR PAY NSF], [AR PAY Cleared], [AR PAY Reconciled], [AR PAY Deposited YN]
  FROM [AR Payment Header]
GO
-- The cash receipts window's list of documents, [Cash Receipts Work], is a work table private to each
-- connection (made by the receivables module), so two workstations never post from each other's list.
-- The check lookup's list of receipts: every column, with the posted and NSF flags as "Yes" or "No".
CREATE VIEW [qryLookupCheckAR] AS SELECT p.[AR PAY ID], p.[AR PAY Type], p.[AR PAY Check No], p.[AR PAY Customer No],
  p.[AR PAY Transaction Date], p.[AR PAY Amount], p.[AR PAY UnApplied Amount], p.[AR PAY Bank Account], p.[AR PAY Status],
  p.[AR PAY Posted YN], p.[AR PAY NSF], p.[AR PAY Cleared], p.[AR PAY Reconciled], p.[AR PAY Deposited YN], p.[AR PAY Notes],
  CASE WHEN p.[AR PAY Posted YN] = 1 THEN 'Yes' ELSE 'No' END AS [AR PAY Posted Shown],
  CASE WHEN p.[AR PAY NSF] = 1 THEN 'Yes' ELSE 'No' END AS [AR PAY NSF Shown]
  FROM [AR Payment Header] p
GO
