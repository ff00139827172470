-- Every ledger line of every printed payroll check, kept so that a void can reverse one check.
CREATE TABLE [Pyrl - GL Trans Detail Work] (
  [GL TRANSD Work ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [GL TRANSD Number] INTEGER NOT NULL,
  [GL TRANSD Account] VARCHAR(20),
  [GL TRANSD Debit Amount] BIGINT DEFAULT 0,
  [GL TRANSD Credit Amount] BIGINT DEFAULT 0,
  [GL TRANSD Project] VARCHAR(50),
  [BankAcctNumber] VARCHAR(20),
  [CheckNumber] INTEGER
)
GO
CREATE INDEX [Pyrl GL Work Check] ON [Pyrl - GL Trans Detail Work] ([CheckNumber], [BankAcctNumber])
GO
-- A payroll check number is used once per bank account.
CREATE UNIQUE INDEX [AP Payment Payroll Check] ON [AP Payment Header] ([AP PAY Bank Account], [AP PAY Check No]) WHERE [AP PAY Type] = 'Payroll'
GO
