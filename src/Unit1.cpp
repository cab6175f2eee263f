#include "Unit1.h"

#include "CallHandler.h"
#include "DecimalSeparator.h"
#include "EConvertError.h"
#include "GrowingColumn.h"
#include "PlainDecimal.h"
#include "TActionLink.h"
#include "TDialogHost.h"
#include "TLineSeries.h"
#include "TMemoryReserve.h"
#include "TOuterSizeFit.h"
#include "TextToFloat.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLayout>
#include <QScopeGuard>

#include <memory>
#include <string_view>

TForm1* Form1 = nullptr;

namespace {

// "MS Sans Serif" at a character height of 11 pixels, in the sans-serif faces
// that this system has.
QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

// Where the empty space at the end of `text` begins: beyond it are only
// control characters and blanks.
std::size_t EndOfContent(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 0x20) {
        --end;
    }
    return end;
}

// The number that starts at `start` and ends at the next blank or at `end`,
// read by TextToFloat with each '.' in it first made the locale's separator.
// Returns where it ends; a text that is no number raises.
char* ReadNumber(char* start, const char* end, char separator, double& value) {
    char* next = start;
    for (; next != end && *next != ' '; ++next) {
        if (*next == '.') {
            *next = separator;
        }
    }
    const std::string_view number(start, static_cast<std::size_t>(next - start));
    if (!TextToFloat(number, value)) {
        // Nobody sees this text, but a number can be as long as the file:
        // quoting all of it would take that much memory again.
        throw EConvertError("'" + std::string(number.substr(0, 64)) +
                            "' is not a valid floating point value");
    }
    return next;
}

} // namespace

TForm1::TForm1() {
    setupUi(this);
    // What the stored definition cannot hold: uic applies only the size of a
    // top-level window, which is meant with the frame included; a Designer font
    // has no pixel height; the background follows the system's button-face colour.
    move(252, 110);
    new TOuterSizeFit(*this);
    setFont(WindowFont());
    MainMenu1->setFont(QApplication::font(MainMenu1)); // the system's menu font, not the window's
    setBackgroundRole(QPalette::Button);
    // The window has no minimum size: Qt would make the menu bar's and the tabs' the window's own.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    // Each menu entry shows its command's action.
    new TActionLink(*Open1, *actOpenFile);
    new TActionLink(*Exit1, *actExit);
    CreateSeries();
    for (TDBChart* chart : {chSWR, DBChart1, DBChart2, DBChart3, DBChart4, DBChart5}) {
        chart->Loaded();
    }
    ConnectHandler(actOpenFile, &QAction::triggered, this, &TForm1::actOpenFileExecute);
    ConnectHandler(actExit, &QAction::triggered, this, &TForm1::actExitExecute);
    CallHandler([this] { FormCreate(); });
}

void TForm1::CreateSeries() {
    Series1 = AddSeries(*chSWR, {255, 0, 0}, TPointerStyle::psRectangle, "КСВ", "SWR");
    LineSeries1 = AddSeries(*DBChart1, {255, 0, 0}, TPointerStyle::psRectangle, "R", "R");
    LineSeries2 = AddSeries(*DBChart2, {0, 128, 255}, TPointerStyle::psRectangle, "jX", "jX");
    LineSeries3 = AddSeries(*DBChart3, {0, 128, 64}, TPointerStyle::psDiamond, "Gain", "Ga");
    LineSeries4 = AddSeries(*DBChart4, {0, 0, 255}, TPointerStyle::psDiamond, "R", "FB");
    LineSeries5 = AddSeries(*DBChart5, {255, 0, 128}, TPointerStyle::psStar, "R", "Elevation");
}

// A curve of `yField` against `height`, every record of `mtData` one point.
TLineSeries* TForm1::AddSeries(TDBChart& chart, QColor color, TPointerStyle pointer,
                               const char* title, const char* yField) {
    auto series = std::make_unique<TLineSeries>();
    series->SeriesColor = color;
    series->PointerStyle = pointer;
    series->Title = title;
    series->DataSource = &mtData;
    series->XValueSource = "height";
    series->YValueSource = yField;
    return chart.AddSeries(std::move(series));
}

void TForm1::actOpenFileExecute() {
    // The user's locale comes with the environment and stays for the life of
    // the process; reading it as each load starts keeps up with it all the same.
    ReadDecimalSeparatorFromLocale();
    if (!OD.Execute()) {
        return;
    }
    SweepFile.Assign(QFile::encodeName(OD.FileName()).toStdString());
    SweepFile.Reset();
    // The memory of the table being closed serves the one being filled.
    ColumnBlocks::KeepFreed();
    const auto releaseKept = qScopeGuard([] { ColumnBlocks::ReleaseKept(); });
    if (mtData.Active()) {
        mtData.Close();
    }
    mtData.Open();
    // The last file's records are given back now, unless they are kept for the
    // new table; the reserve comes first when there is no room for both.
    if (!TMemoryReserve::Replenish()) {
        ColumnBlocks::ReleaseKept();
        TMemoryReserve::Replenish();
    }
    try {
        while (!SweepFile.Eof()) {
            SweepFile.ReadLn(SweepLine);
            mtData.Append();
            ParseLine(SweepLine);
            mtData.Post();
        }
    } catch (...) {
        // The first failure of any kind ends the reading; the records posted so
        // far stay, and the file stays open until the warning is dismissed.
        DialogHost().ShowMessage(TDialogHost::TMessageIcon::Warning, QStringLiteral("Warning"),
                                 QStringLiteral("Invalid file format"));
    }
    std::string().swap(SweepLine); // the longest line read may have been very long
    SweepFile.Close();
}

void TForm1::actExitExecute() {
    close();
}

void TForm1::FormCreate() {
    PC->setCurrentIndex(0);
}

// Stores the blank-separated numbers of `line` into the fields of the record
// being appended, the n-th number into the field at position n - 1. '.' is a
// decimal point whatever the locale. A tenth number or a text that is no
// number raises.
void TForm1::ParseLine(std::string& line) {
    const char separator = DecimalSeparator();
    // Through plain pointers: a write through the string would make every
    // step reload its data and size.
    char* const chars = line.data();
    const char* const end = chars + line.size();
    const char* const content = chars + EndOfContent(line);
    int position = 0;
    char* next = chars;
    while (next < content) {
        while (*next == ' ') {
            ++next;
        }
        TFloatField& field = mtData.Fields(position);
        double value = 0.0;
        // The numbers a sweep file is made of are read as they are found;
        // any other text goes the long way.
        const char* const stop = ReadPlainDecimal(next, end, separator, '.', value);
        if (stop != nullptr && (stop == end || *stop == ' ')) {
            next = chars + (stop - chars);
        } else {
            next = ReadNumber(next, end, separator, value);
        }
        field.SetAsFloat(value);
        ++position;
    }
}
