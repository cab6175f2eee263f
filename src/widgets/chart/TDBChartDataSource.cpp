/*
 * WasActive starts as whether the table is open at construction.
 */
#include "TDBChartDataSource.h"

#include "TMemTable.h"

TDBChartDataSource::TDBChartDataSource(const TMemTable& table) : WasActive(table.Active()) {}
