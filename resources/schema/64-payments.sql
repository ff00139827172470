-- The register of used check numbers: a snapshot of [AP Payment Header], rebuilt from it.
CREATE TABLE [Payment Numbers] (
  [Payment Numbers ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Check No] VARCHAR(50),
  [Bank] VARCHAR(20)
)
GO
CREATE INDEX [Payment Numbers Bank] ON [Payment Numbers] ([Bank])
GO
CREATE TABLE [Receipt Numbers] (
  [Receipt Numbers ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Check No] VARCHAR(50),
  [Bank] VARCHAR(20)
)
GO
-- A check number is spent once per bank, void and spoiled checks included. Payroll checks have their
-- own index; vendor credits (bank "None", numbers "CM " and "RMA ") and payments without a number stay
-- outside.
CREATE UNIQUE INDEX [AP Payment Bank Check] ON [AP Payment Header] ([AP PAY Bank Account], [AP PAY Check No]) WHERE [AP PAY Type] IN ('Payment', 'Charge') AND [AP PAY Bank Account] <> 'None' AND [AP PAY Check No] <> ''
GO
-- A bank's check numbers by the digits they are written with, blanks and leading zeros aside, the longest
-- and highest first: the next check number is read from the top of the checkbook.
CREATE INDEX [AP Payment Bank Digits] ON [AP Payment Header] (LOWER([AP PAY Bank Account]), LENGTH(LTRIM(TRIM([AP PAY Check No]), '0')), LTRIM(TRIM([AP PAY Check No]), '0'), [AP PAY Check No])
GO
-- The cash payments window's list of documents, [Cash Payments Work], is a work table private to each
-- connection, made by the program.
-- The checks of a Pay Many Vendors run, from their writing until the run's answer (printed correctly:
-- posted; not: voided) has been carried out. [AP CR Run] is the run's first payment. The workstation at
-- the run's question holds the run (SYS Document Lease, table "AP Check Run"); checks left here that no
-- workstation holds belong to a run that was cut off, which the window names and asks about again.
CREATE TABLE [AP Check Run] (
  [AP CR Payment ID] INTEGER PRIMARY KEY REFERENCES [AP Payment Header] ([AP PAY ID]) ON DELETE CASCADE,
  [AP CR Run] INTEGER NOT NULL
)
GO
CREATE INDEX [AP Check Run Run] ON [AP Check Run] ([AP CR Run])
GO
