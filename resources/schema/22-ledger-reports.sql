CREATE VIEW [projYearEnd] AS SELECT * FROM [GL Chart Of Accounts] WHERE [GL COA Asset Type] IN ('Sales', 'Cost of Goods Sold', 'Expense')
GO
