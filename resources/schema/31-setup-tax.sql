CREATE TABLE [SYS Tax] (
  [SYS TAX ID] VARCHAR(20) NOT NULL PRIMARY KEY,
  [SYS TAX Description] VARCHAR(50),
  [SYS TAX Percent] DOUBLE PRECISION,
  [SYS TAX Account] VARCHAR(20)
)
GO
CREATE VIEW [projSYSSetupTax] AS SELECT [SYS TAX ID], [SYS TAX Description], [SYS TAX Percent], [SYS TAX Account] FROM [SYS Tax] ORDER BY [SYS TAX ID]
GO
CREATE TABLE [SYS Tax Group] (
  [SYS TAXGRP ID] VARCHAR(20) NOT NULL PRIMARY KEY,
  [SYS TAXGRP Name] VARCHAR(50) NOT NULL UNIQUE
)
GO
CREATE TABLE [SYS Tax Group Detail] (
  [SYS TAXGRPD ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [SYS TAXGRPD Group ID] VARCHAR(20) NOT NULL REFERENCES [SYS Tax Group] ([SYS TAXGRP ID]) ON DELETE CASCADE,
  [SYS TAXGRPD Tax ID] VARCHAR(20) NOT NULL REFERENCES [SYS Tax] ([SYS TAX ID]),
  UNIQUE ([SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID])
)
GO
CREATE VIEW [projSYSTaxGroupRate] AS SELECT g.[SYS TAXGRP ID], g.[SYS TAXGRP Name], COALESCE(SUM(t.[SYS TAX Percent]), 0) AS [SYS TAXGRP Rate] FROM [SYS Tax Group] g LEFT JOIN [SYS Tax Group Detail] d ON d.[SYS TAXGRPD Group ID] = g.[SYS TAXGRP ID] LEFT JOIN [SYS Tax] t ON t.[SYS TAX ID] = d.[SYS TAXGRPD Tax ID] GROUP BY g.[SYS TAXGRP ID], g.[SYS TAXGRP Name]
GO
CREATE VIEW [projSYSSetupPurchases] AS SELECT [SYS COM ID], [SYS COM Purchase Number], [SYS COM Purchase AP Acct], [SYS COM Purchase Inventory Acct], [SYS COM Purchase Cash Acct], [SYS COM Purchase PrePaid Acct], [SYS COM Purchase Freight Acct], [SYS COM Purchase Discount Acct], [SYS COM Purchase Misc Acct], [SYS COM Purchase Write Off Acct], [SYS COM Purchase Payment Terms], [SYS COM Purchase Payment Methods], [SYS COM Purchase Shipping Method], [SYS COM Purchase Period 1], [SYS COM Purchase Period 2], [SYS COM Purchase Period 3], [SYS COM Purchase Age Invoices By] FROM [SYS Company]
GO
CREATE VIEW [projSysSetupInv] AS SELECT [SYS COM ID], [SYS COM Inventory Adjustment Number], [SYS COM Inventory Cost Digits], [SYS COM Inventory Production Number], [SYS COM Inventory Qty Digits], [SYS COM Items per Transaction], [SYS COM Inventory Cost Method Last YN] FROM [SYS Company]
GO
CREATE VIEW [projSYSSetupCh] AS SELECT [Accounting Preferences], [Chart Of Accounts], [Company], [Credit Cards Used], [Customers], [Employees], [Item Categories], [Items], [Payment Terms], [Payroll], [Projects], [Purchasing Preferences], [Sales Preferences], [Shipping Methods], [Tax Authorities], [Tax Groups], [Vendors] FROM [SYS Setup]
GO
