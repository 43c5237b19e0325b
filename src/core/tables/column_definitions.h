#pragma once

// The stored column definitions of a table: the "Col" value of its stored
// window definition, a sequence of tagged values (core/tables/value_stream.h).
// TGridTable::ReadCol builds a table's columns from it and TGridTable::WriteCol
// writes them back, always in the newest layout:
//   column count; then per column: type code, header lines (a list of texts),
//   Visible, GroupShared, and the kind's part:
//     enumeration  list of item texts
//     integer      Default, Min, Max
//     real         TopDepth, "FLOATCOLUMN2", UnitLabel, Default
//     table        "FLEXCOLUMN2", list of template Identifiers (-1 for none)
//     text         DefaultText, Width in inches
// The reader also takes real and table columns of the legacy layouts, stored
// without their tag text.

#include "core/tables/table_model.h"
#include "core/tables/value_stream.h"

extern const char* const kFloatColumnTag;  // "FLOATCOLUMN2"
extern const char* const kFlexColumnTag;   // "FLEXCOLUMN2"
