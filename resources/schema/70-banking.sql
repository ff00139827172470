CREATE TABLE [BANK Accounts] (
  [BANK ACCT ID] VARCHAR(20) NOT NULL PRIMARY KEY,
  [BANK ACCT Number] VARCHAR(30),
  [BANK ACCT Name] VARCHAR(50),
  [BANK ACCT Address 1] VARCHAR(50),
  [BANK ACCT Address 2] VARCHAR(50),
  [BANK ACCT City] VARCHAR(50),
  [BANK ACCT State] VARCHAR(20),
  [BANK ACCT Postal] VARCHAR(20),
  [BANK ACCT Country] VARCHAR(50),
  [BANK ACCT Phone] VARCHAR(30),
  [BANK ACCT Fax] VARCHAR(30),
  [BANK ACCT Officer] VARCHAR(50),
  [BANK ACCT Next Check No] INTEGER DEFAULT 0,
  [BANK ACCT Next Deposit No] INTEGER DEFAULT 0,
  [BANK ACCT Notes] TEXT,
  [BANK ACCT Balance] BIGINT DEFAULT 0,
  [BANK ACCT Unposted Deposits] BIGINT DEFAULT 0,
  [BANK ACCT GL Cash Acct] VARCHAR(20)
) WITH (fillfactor = 50, autovacuum_vacuum_threshold = 100, autovacuum_vacuum_scale_factor = 0.01)
GO
CREATE TABLE [BANK Transaction] (
  [BANK TRANS ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [BANK TRANS Ext Document No] VARCHAR(50),
  [BANK TRANS Type] VARCHAR(20),
  [BANK TRANS Date] DATE,
  [BANK TRANS Reference] VARCHAR(100),
  [BANK TRANS Amount] BIGINT DEFAULT 0,
  [BANK TRANS Bank Acct 1] VARCHAR(20),
  [BANK TRANS Bank Acct 2] VARCHAR(20),
  [BANK TRANS Beg Balance] SMALLINT DEFAULT 0,
  [BANK TRANS Posted YN] SMALLINT DEFAULT 0,
  [BANK TRANS Notes] TEXT,
  [BANK TRANS Cleared YN] SMALLINT DEFAULT 0,
  [BANK TRANS Version] INTEGER DEFAULT 0
)
GO
CREATE INDEX [BANK Transaction Ext Document No] ON [BANK Transaction] ([BANK TRANS Ext Document No])
GO
CREATE INDEX [BANK Transaction Bank Acct 1] ON [BANK Transaction] ([BANK TRANS Bank Acct 1])
GO
CREATE VIEW [projBankTransaction] AS SELECT [BANK TRANS ID], [BANK TRANS Ext Document No], [BANK TRANS Type],
  [BANK TRANS Date], [BANK TRANS Reference], [BANK TRANS Amount], [BANK TRANS Bank Acct 1], [BANK TRANS Bank Acct 2],
  [BANK TRANS Beg Balance], [BANK TRANS Posted YN], [BANK TRANS Notes]
  FROM [BANK Transaction]
GO
CREATE VIEW [projSYSCompany] AS SELECT [SYS COM ID], [SYS COM Bank Interest Earned Acct], [SYS COM Bank Misc Deposit Acct],
  [SYS COM Bank Misc Withdrawl Acct], [SYS COM Bank Other Charges Acct], [SYS COM Bank Service Charges Acct],
  [SYS COM Finance Charge Acct], [SYS COM Annual Charge], [SYS COM Minimum Balance], [SYS COM Minimum Finance Charge],
  [SYS COM Monthly Charge], [SYS COM Finance Charges YN], [SYS COM Interest YN]
  FROM [SYS Company]
GO
CREATE TABLE [BANK Reconciliation Detail] (
  [BANK RECD ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [BANK RECD Bank Acct] VARCHAR(20),
  [BANK RECD Cutoff Date] DATE,
  [BANK RECD Source ID] INTEGER,
  [BANK RECD Doc #] VARCHAR(50),
  [BANK RECD Cleared] SMALLINT DEFAULT 0,
  [BANK RECD Date] DATE,
  [BANK RECD Description] VARCHAR(100),
  [BANK RECD Type] VARCHAR(20),
  [BANK RECD Amount] BIGINT DEFAULT 0
)
GO
CREATE INDEX [BANK Reconciliation Detail Bank] ON [BANK Reconciliation Detail] ([BANK RECD Bank Acct], [BANK RECD Cutoff Date])
GO
CREATE TABLE [BANK Deposit Slip Receipts] (
  [BANK DSR ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [BANK DSR Slip ID] INTEGER NOT NULL REFERENCES [BANK Transaction] ([BANK TRANS ID]) ON DELETE CASCADE,
  [BANK DSR Receipt ID] INTEGER NOT NULL REFERENCES [AR Payment Header] ([AR PAY ID]) ON DELETE CASCADE
)
GO
CREATE UNIQUE INDEX [BANK Deposit Slip Receipts Receipt] ON [BANK Deposit Slip Receipts] ([BANK DSR Receipt ID])
GO
CREATE INDEX [BANK Deposit Slip Receipts Slip] ON [BANK Deposit Slip Receipts] ([BANK DSR Slip ID])
GO
