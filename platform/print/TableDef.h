#pragma once
// The table a layout is defining between StartTable and EndTable: its rows
// as AddTable gave them, with the settings TableCell made. Shared by
// Layout.cpp (which keeps the rows) and TableDefinition.cpp (which lays them
// out).
#include "platform/print/Layout.h"

namespace print {

struct Layout::TableDef {
    struct Cell {
        QString text;
        double width = 0;                  // twips, as the row's format gave it
        Align align = Align::Left;         // of the format, until a setting changes it
        int alignCode = 0;                 // the setting (tcAlign); 0 none
        FontSpec font;                     // current when the row was added
        long colour = 0;
        long shade = -1;
        bool frame = true;
        bool vertical = false;
        int rowSpan = 1;
        int colSpan = 1;
    };
    struct Row {
        std::vector<Cell> cells;
        double height = 0;                 // tcRowHeight, twips; 0 as the texts need
    };
    std::vector<Row> rows;
};

} // namespace print
