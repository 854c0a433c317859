#pragma once
// What a return credits of the issue it comes from.
#include <QString>

struct IssueBalance;

// The credit of returning `quantity` of an issue: what the issue charged less
// its returns' credits, less what stays charged for the units that stay
// (administered, or not returned yet), those priced to the cent as the issue
// was. A return that leaves nothing of the issue credits exactly what is left
// of its charge; no return credits more than that, nor below 0.
// 100 at 0.125 (12.50), all back: 12.50; 1 of 3 for 10.00: 3.33, then the
// other 2: 6.67.
double returnCredit(const IssueBalance& balance, double quantity);
// The credit as the statements send it: the money's four places at most.
QString returnCreditText(double credit);
