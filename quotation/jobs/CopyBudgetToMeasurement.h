#pragma once
// Makes the job's measurement an exact copy of its budget: the works'
// quantities, prices, discounts, totals and flags (from each work's budget
// twin; a work without one keeps its values), the measurement breakdowns
// line for line with their keys, the job totals and the category totals.
// The contractor's profit, shared by both documents, stays. One
// transaction: a failure changes nothing and is thrown.
#include "platform/dao/Dao.h"

void CopyBudgetToMeasurement(dao::Database& db);
