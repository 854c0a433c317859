-- Takes the current credit-memo number and moves the counter past it in one
-- write (the write lock keeps two workstations from taking the same number).
UPDATE inventory.tbInvCounters SET CreditMemo = CreditMemo + 1;
SELECT CreditMemo - 1 AS CreditMemo FROM inventory.tbInvCounters;
