-- Vendor payments as the aged payables read them: each application of a payment with the payment's
-- columns, and the payments themselves. Like their receivables twins they keep every payment; the
-- readers leave out what is not posted or is void.
CREATE VIEW [qryVendorPayments] AS SELECT x.[AP CROSS ID], x.[AP CROSS Payment ID], x.[AP CROSS Payed ID],
  x.[AP CROSS Applied Amount], x.[AP CROSS Discount Taken], x.[AP CROSS Write Off Amount], x.[AP CROSS Cleared],
  p.[AP PAY ID], p.[AP PAY Type], p.[AP PAY Check No], p.[AP PAY Vendor No], p.[AP PAY Transaction Date],
  p.[AP PAY Amount], p.[AP PAY UnApplied Amount], p.[AP PAY Bank Account], p.[AP PAY Status], p.[AP PAY Posted YN],
  p.[AP PAY Void], p.[AP PAY Cleared], p.[AP PAY Reconciled]
  FROM [AP Payment Invoice Cross Reference] x INNER JOIN [AP Payment Header] p ON p.[AP PAY ID] = x.[AP CROSS Payment ID]
GO
CREATE VIEW [qryVendorPayments2] AS SELECT [AP PAY ID], [AP PAY Type], [AP PAY Check No], [AP PAY Vendor No],
  [AP PAY Transaction Date], [AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Bank Account], [AP PAY Status],
  [AP PAY Posted YN], [AP PAY Void], [AP PAY Cleared], [AP PAY Reconciled]
  FROM [AP Payment Header]
GO
