#pragma once
// The module state the editor's windows share: the hand-over values, the
// job database with its print-position row, the per-job settings file, the
// layer table the control is given, the pen and text choices, and the
// scratch values dialogs answer through. One object for the process;
// Reset() gives the start values back (tests call it). Loop counters are
// locals of their routines.
#include "platform/dao/Dao.h"

#include <QString>
#include <array>
#include <cstdint>

namespace ruzadu {

struct RuzaduState {
    QString JobName;
    QString HandOverDrawing1;
    QString HandOverDrawing2;
    QString DrawingMode;                   // the hand-over file's fourth item, trimmed
    // The mode as decided once from DrawingMode: the installation drawing
    // when its leading number is 1, else the floor plan.
    bool InstallationDrawing = false;
    QString JobDbFile;
    dao::DatabasePtr JobDatabase;
    dao::RecordsetPtr PrintPositionRs;
    QString JobIniFile;
    std::array<QString, 256> LayerNames;
    std::array<int16_t, 256> LayerStatus{};
    int16_t CurrentPenLayer = 0;
    int16_t CurrentPenWidth = 0;
    int16_t CurrentPenColor = 0;
    int16_t TextHeight = 0;
    int16_t TextColorIndex = 0;
    int16_t TextFontChoice = 0;
    int16_t ClickAction = 0;
    QString SymbolGlyph;
    int16_t SymbolKeyIndex = 0;
    float ScreenPixelWidth = 0;
    float PrinterPixelWidth = 0;
    QString ParamText;
    float ParamValue = 0;

    // Closes the job database and its row, then every value as at start.
    void Reset();
};

RuzaduState& State();

} // namespace ruzadu
