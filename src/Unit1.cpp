#include "Unit1.h"

#include "CallHandler.h"
#include "DecimalSeparator.h"
#include "EConvertError.h"
#include "GrowingColumn.h"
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

// The empty-space test: `text` holds nothing but control characters and blanks.
bool OnlyEmptySpace(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > 0x20) {
            return false;
        }
    }
    return true;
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
// decimal point whatever the locale: it is overwritten in the line by the
// locale's separator. A tenth number or a text that is no number raises.
void TForm1::ParseLine(std::string& line) {
    const std::string_view text(line);
    const char separator = DecimalSeparator();
    // Through a plain pointer: a write through the string would make every
    // step reload its data and size.
    char* const chars = line.data();
    int position = 0;
    std::size_t next = 0;
    while (!OnlyEmptySpace(text.substr(next))) {
        while (chars[next] == ' ') {
            ++next;
        }
        const std::size_t start = next;
        for (; next < text.size() && chars[next] != ' '; ++next) {
            if (chars[next] == '.') {
                chars[next] = separator;
            }
        }
        TFloatField& field = mtData.Fields(position);
        const std::string_view number = text.substr(start, next - start);
        double value = 0.0;
        if (!TextToFloat(number, value)) {
            // Nobody sees this text, but a number can be as long as the file:
            // quoting all of it would take that much memory again.
            throw EConvertError("'" + std::string(number.substr(0, 64)) +
                                "' is not a valid floating point value");
        }
        field.SetAsFloat(value);
        ++position;
    }
}
