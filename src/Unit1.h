#pragma once

#include "ui_Unit1.h"

#include "TFloatField.h"
#include "TMemTable.h"
#include "TOpenDialog.h"
#include "TPointerStyle.h"
#include "TTextFile.h"

#include <QColor>
#include <QMainWindow>

#include <string>

class TLineSeries;

// The viewer's main window: six chart pages over the results table `mtData`,
// and the File menu with the commands Open and Exit. The pages, charts,
// actions and menu come from the stored definition Unit1.ui.
class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT

public:
    TForm1();

    // The results table and its field objects, in the table's field order.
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
    TOpenDialog OD;
    // The curves of the six pages, owned by their charts.
    TLineSeries* Series1 = nullptr;
    TLineSeries* LineSeries1 = nullptr;
    TLineSeries* LineSeries2 = nullptr;
    TLineSeries* LineSeries3 = nullptr;
    TLineSeries* LineSeries4 = nullptr;
    TLineSeries* LineSeries5 = nullptr;

    // The Open command: reads the file chosen in `OD` into `mtData`, one record per line.
    void actOpenFileExecute();
    // The Exit command: closes the window, which ends the program.
    void actExitExecute();
    // The window's create event: the first page is the one shown.
    void FormCreate();

private:
    void CreateSeries();
    TLineSeries* AddSeries(TDBChart& chart, QColor color, TPointerStyle pointer, const char* title,
                           const char* yField);
    void ParseLine(std::string& line);

    TTextFile SweepFile;
    std::string SweepLine;
};

// The main window, once the program block has created it.
extern TForm1* Form1;
