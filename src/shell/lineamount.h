#pragma once
// What a charge line costs. Every window that prices a line (charges,
// receivables, assessments, requests, fees, surcharges, packages) takes its
// amount from here, so that the stored bill holds the very cents the pages
// print and a page's total is the sum of the lines printed above it.
#include <QString>

// A figure as money to the cent, rounded as the pages print money: half
// away from zero, from the decimal the figure stands for (1/3 of a tank at
// 20 is 6.67, 3 at 3.335 is 10.01). Not finite: as it is, to be refused
// as too large by the caller.
double moneyAmount(double value);
// The amount of `quantity` at `unitPrice`; the quantity keeps its own places.
double lineAmount(double quantity, double unitPrice);
// The amount as the grids hold it: plain digits ("6.67", "10", "-3.5").
// A window rounds a line here, once, as it writes it: every rule (cost,
// oxygen by pressure, Stat/Holiday) works on the unrounded figures, so that
// a surcharge is added to the amount itself and not to its cents.
QString lineAmountText(double value);

// The Stat/Holiday surcharge a line takes: `surcharge` on a line that
// charges some quantity, nothing on one of none (an oxygen line typed 0 is
// left at nothing, to be given a quantity or deleted).
double statSurcharge(double quantity, double surcharge);
