-- The sales commission lines a check pays; a sale counts as paid once its document number stands here.
CREATE TABLE [Pyrl - Register Detail Commissions] (
  [Register Commission ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [ID] INTEGER NOT NULL REFERENCES [Pyrl - Register] ([ID]) ON DELETE CASCADE,
  [DocType] VARCHAR(20),
  [ExtDocNo] VARCHAR(50),
  [Commission] BIGINT
)
GO
CREATE INDEX [Pyrl Register Commissions Check] ON [Pyrl - Register Detail Commissions] ([ID])
GO
CREATE INDEX [Pyrl Register Commissions Document] ON [Pyrl - Register Detail Commissions] ([ExtDocNo])
GO
-- The unprinted checks with their items, one row per item (one with empty item columns for a check
-- without items), the rows of a check together. The sixth column is what the check's additions outside
-- the Net pass add to gross, so the wage line can take it off.
CREATE VIEW [Pyrl - Register Query] AS SELECT r.[ID], r.[CHECKNUMBER] AS [CheckNumber], r.[GROSS], r.[FICA], r.[FICAER],
  (SELECT COALESCE(SUM(a.[TotalAmount]), 0) FROM [Pyrl - Register Detail] a
    WHERE a.[ID] = r.[ID] AND a.[Type] = 'Addition' AND a.[Basis] <> 'Net') AS [WageAdditions],
  r.[FUTA], r.[SUI], r.[FIT], r.[NETPAY], r.[EMP ID], e.[DEPARTMENT],
  d.[PyrlItemID], d.[Description], d.[Type], d.[Basis], d.[Account], d.[Account2], d.[Account3], d.[EmployerYN],
  d.[TotalAmount], d.[EmployerTotalAmount] AS [TotalAmountEmployer]
  FROM [Pyrl - Register] r
  LEFT JOIN [Pyrl - Register Detail] d ON d.[ID] = r.[ID]
  LEFT JOIN [Pyrl - Employee Data] e ON LOWER(e.[EMP ID]) = LOWER(r.[EMP ID])
  WHERE r.[PRINTED] = 0
  ORDER BY r.[ID], d.[Register Detail ID]
GO
