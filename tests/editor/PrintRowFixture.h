#pragma once
// The editor on a data folder whose job database holds the print-position
// row, opened into the editor's state as the hand-over drawing's open does.
#include "editor/RuzaduState.h"
#include "quotation/officialforms/PrintCorrection.h"
#include "tests/editor/RuzaduFixture.h"
#include <map>

namespace ruzadutest {

class PrintRowTest : public RuzaduTest {
protected:
    // The row of J1.mdb with the values given, in the editor's state.
    void OpenRow(const std::map<QString, rt::Variant>& values = {})
    {
        JobDatabase();
        ruzadu::RuzaduState& s = ruzadu::State();
        s.JobDatabase = dao::OpenDatabase(dir.filePath(QStringLiteral("J1.mdb")));
        PrintCorrection::EnsureRow(*s.JobDatabase);
        s.PrintPositionRs =
            s.JobDatabase->OpenRecordset(QStringLiteral("select * from uesh_ektypvshs "), dao::dbOpenDynaset);
        if (values.empty()) return;
        s.PrintPositionRs->Edit();
        for (const auto& [k, v] : values) s.PrintPositionRs->Fields(k).SetValue(v);
        s.PrintPositionRs->Update();
    }
};

} // namespace ruzadutest
