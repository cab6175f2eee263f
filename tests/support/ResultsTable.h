#pragma once

#include "TFloatField.h"
#include "TMemTable.h"

// The results table with its nine field objects, declared as the main window
// declares them: the fields go before the table when this is destroyed.
struct ResultsTable {
    TMemTable mtData{"mtData"};
    TFloatField mtDataId{mtData, "Id"};
    TFloatField mtDataVal{mtData, "Val"};
    TFloatField mtDataheight{mtData, "height"};
    TFloatField mtDataR{mtData, "R"};
    TFloatField mtDatajX{mtData, "jX"};
    TFloatField mtDataSWR{mtData, "SWR"};
    TFloatField mtDataGa{mtData, "Ga"};
    TFloatField mtDataFB{mtData, "FB"};
    TFloatField mtDataElevation{mtData, "Elevation"};
};
