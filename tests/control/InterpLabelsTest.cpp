// The labels of drawing and block files, the layer and property changes and
// the circle and wall starts.
#include "InterpAidsControl.h"

#include "control/commands/cModKelo.h"
#include "control/common/cKeloDim.h"
#include "control/store/cModSxd1.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using StepEnd = KeloActionSteps::StepEnd;
// Lets a test call the group directly through Run and see the StepEnd it returns, without a whole
// step choosing the action.
constexpr auto LabelsGroup = &KeloActionInterpreter::LabelLayerCommands;

// A file with a label field as the header writer makes it: the signature
// part, "[" + 40 characters + "]" and a zero byte, then the rest.
std::string LabelledBytes(const std::string& label)
{
    std::string field = label;
    // resize both pads and cuts: "Door" gets 36 blanks, and a text of 50 characters would keep its
    // first 40.
    field.resize(40, ' ');
    // The zero byte is added as a string of its own, as inside a literal it would end the text.
    // The four bytes after it show whether a label change disturbs what follows the field.
    return "KLO v.1.00 sign[" + field + "]" + std::string(1, '\0') + std::string("\x01\x02\x03\x04", 4);
}

void WriteLabelFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadLabelFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(InterpLabels, LabelsAreStoredFortyWideAndReadBackWithoutTheirBlanks)
{
    AidsControl f;
    cModKelo& kelo = f.c.In().Commands();
    const std::string path = f.c.data.path().toStdString() + "/label.blk";
    const std::string fifty(50, 'x');
    const struct {
        std::string label, stored, readBack;
    } cases[] = {
        {fifty, std::string(40, 'x'), std::string(40, 'x')},
        {"Door", "Door" + std::string(36, ' '), "Door"},
        {"", std::string(40, ' '), ""},
    };
    for (const auto& k : cases) {
        WriteLabelFile(path, LabelledBytes("old"));
        EXPECT_TRUE(kelo.SetFileLabel(path, k.label)) << k.label;
        // The whole file is compared, so the stored label must replace the field in place, with no
        // byte before or after it moved.
        EXPECT_EQ(ReadLabelFile(path), LabelledBytes(k.stored)) << k.label;
        // Filled beforehand, so an empty label has to be written by GetFileLabel and cannot be a
        // string left untouched.
        std::string label = "before";
        kelo.GetFileLabel(path, label);
        EXPECT_EQ(label, k.readBack);
    }

    // No field within the first 12,000 bytes, or a field of another width:
    // the file is left as it was; a missing file has an empty label.
    const std::string unlabelled[] = {
        std::string(12000, 'a') + "[x]" + std::string(1, '\0'),
        "KLO v.1.00 [short]" + std::string(1, '\0') + std::string(60, 'b'),
    };
    for (const std::string& bytes : unlabelled) {
        WriteLabelFile(path, bytes);
        EXPECT_FALSE(kelo.SetFileLabel(path, "New"));
        EXPECT_EQ(ReadLabelFile(path), bytes);
    }
    std::string label = "before";
    kelo.GetFileLabel(path + ".missing", label);
    EXPECT_EQ(label, "");
    EXPECT_FALSE(kelo.SetFileLabel(path + ".missing", "New"));
    // A refused label must not create the file as a side effect of opening it for writing.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".missing")));
}

TEST(InterpLabels, ABlockLabelGoesIntoTheBlockFolderAndTheLibrary)
{
    AidsControl f;
    cModSxd1& sxd1 = f.c.In().Store1();
    const std::string library = f.c.data.path().toStdString() + "/lib/";
    QDir().mkpath(QString::fromStdString(library));
    f.c.Dim().sLibDir(library);
    std::string folder;
    sxd1.BlockDir(folder);
    // The file names are appended to the folder directly, so an empty folder would put DOOR.BLK in
    // the current directory.
    ASSERT_FALSE(folder.empty());
    const std::string inFolder = folder + "DOOR.BLK", inLibrary = library + "DOOR.BLK";
    WriteLabelFile(inFolder, LabelledBytes("Old door"));
    WriteLabelFile(inLibrary, LabelledBytes("Library door"));

    f.sxd.blkfile = "DOOR";
    f.c.Dim().KindSelected = 4;
    // The group is run directly, so the step's own count of the selection does not happen and
    // SelRecs is set by hand. One record, kind 4 and a block name are what the command needs.
    f.a.SelRecs = 1;
    f.box.Ok({"Main door"});
    EXPECT_EQ(f.Run(LabelsGroup, 115), StepEnd::End);
    ASSERT_EQ(f.box.calls.size(), 1u);
    // The block's own label is the one offered.
    EXPECT_NE(f.box.calls[0].items[1].find("Old door"), std::string::npos);
    EXPECT_EQ(ReadLabelFile(inFolder), LabelledBytes("Main door"));
    EXPECT_EQ(ReadLabelFile(inLibrary), LabelledBytes("Main door"));
    // The command uses the name up, so the rounds below have to set it again.
    EXPECT_TRUE(f.sxd.blkfile.empty());
    EXPECT_EQ(f.a.delcmnd, 1);

    // A cancelled dialog, or a block name that is no plain file name,
    // changes nothing.
    for (const char* name : {"DOOR", "../DOOR", "DO*R"}) {
        f.sxd.blkfile = name;
        f.a.SelRecs = 1;
        f.c.Dim().KindSelected = 4;
        f.box.Esc();
        f.Run(LabelsGroup, 115);
        EXPECT_EQ(ReadLabelFile(inFolder), LabelledBytes("Main door")) << name;
        EXPECT_EQ(ReadLabelFile(inLibrary), LabelledBytes("Main door")) << name;
    }
}

TEST(InterpLabels, TheDrawingLabelIsEditedAndMarkedForSaving)
{
    AidsControl f;
    f.sxd.sTitle = "Ground floor";
    // Cleared so that a true value afterwards comes from the edit.
    f.c.Dim().IsChanged = false;
    f.box.Ok({"First floor"});
    f.StepWith({114});
    EXPECT_EQ(f.sxd.sTitle, "First floor");
    EXPECT_TRUE(f.c.Dim().IsChanged);
    EXPECT_TRUE(f.Shown().empty());
}

TEST(InterpLabels, BlockLabelWithoutOneBlockInsertSelectedIsUnable)
{
    const struct {
        int16_t kind;
        const char* blkfile;
        size_t records;
    } cases[] = {{2, "DOOR", 1}, {4, "", 1}, {4, "DOOR", 2}};
    // Each case breaks one condition and meets the other two: kind 2 in place of 4, no block name,
    // or two records, which is six bytes of SelectStr. A new control per round starts with no
    // messages and no dialogs.
    for (const auto& k : cases) {
        AidsControl f;
        f.sxd.SelectStr = std::string(3 * k.records, '\x01');
        f.a.LastSelectStr = f.sxd.SelectStr;
        f.c.Dim().KindSelected = k.kind;
        f.sxd.blkfile = k.blkfile;
        f.StepWith({115});
        EXPECT_EQ(f.Shown(), (std::vector<int16_t>{20})) << k.kind << " " << k.blkfile << " " << k.records;
        EXPECT_TRUE(f.box.calls.empty());
    }
}

TEST(InterpLabels, FreezingTheCurrentLayerQueuesSet)
{
    AidsControl f;
    f.sxd.LayerOff.assign(256, 0);
    f.sxd.LayerNo = 3;
    f.a.energbuf.clear();
    // Layer 3 is the current one, so freezing it must be followed by action 63. The group is run
    // without a step, so the queued action stays there to be checked.
    f.Run(LabelsGroup, 94);
    EXPECT_EQ(f.sxd.LayerOff[3], 1);
    EXPECT_EQ(f.a.energbuf, Queue({63}));
    EXPECT_EQ(f.sxd.drawchange, 1);
    // Thawing it queues nothing.
    f.a.energbuf.clear();
    f.Run(LabelsGroup, 93);
    EXPECT_EQ(f.sxd.LayerOff[3], 0);
    EXPECT_TRUE(f.a.energbuf.empty());
}

TEST(InterpLabels, PropertyChangesTakeTheValueOrCancel)
{
    AidsControl f;
    f.sxd.SelectStr = std::string(3, '\x01');
    f.box.Ok({"5"});
    f.Run(LabelsGroup, 96); // the colour
    EXPECT_EQ(f.sxd.ChangeOn, 2);
    EXPECT_EQ(f.sxd.ChangeW, 5.f);
    EXPECT_EQ(f.sxd.drawchange, 2);

    // A refused value (a colour above 255) cancels the command.
    f.sxd.ChangeOn = 0;
    // The accepted change left this and ChangeOn at 2; both are set to 0 so that the refusal can
    // be seen to start nothing.
    f.sxd.drawchange = 0;
    f.steps.StandInCalls.clear();
    f.box.Ok({"300"});
    f.Run(LabelsGroup, 96);
    EXPECT_EQ(f.sxd.ChangeOn, 0);
    EXPECT_EQ(f.sxd.drawchange, 0);
    EXPECT_EQ(f.steps.Members(),
              (std::vector<std::string>{"RunningCommandCancel", "RunningCommandCancel"}));
    EXPECT_EQ(f.beeps, 1);

    // Nothing selected: not taken.
    f.sxd.SelectStr.clear();
    EXPECT_EQ(f.Run(LabelsGroup, 95), StepEnd::Unable);
}

TEST(InterpLabels, CircleAndWallStartsSetWhatThePointsBuild)
{
    const struct {
        int16_t action;
        int16_t centRadOn, wallKind, points3On;
    } cases[] = {{103, 1, 0, 0}, {111, 2, 0, 0}, {108, 0, 1, 1}, {206, 0, 2, 1}};
    for (const auto& k : cases) {
        AidsControl f;
        // Action 108 alone asks for a width, so the answer stays unread in the other cases. 0.25
        // has an exact float value, which lets kWallWidth be compared for equality.
        f.box.Ok({"0.25"});
        f.StepWith({k.action});
        EXPECT_EQ(f.sxd.lineon, 1) << k.action;
        EXPECT_EQ(f.a.ArcOn, 1) << k.action;
        EXPECT_EQ(f.a.CentRadOn, k.centRadOn) << k.action;
        EXPECT_EQ(f.a.WallKind, k.wallKind) << k.action;
        EXPECT_EQ(f.a.points3On, k.points3On) << k.action;
        EXPECT_EQ(f.box.calls.size(), k.action == 108 ? 1u : 0u) << k.action;
        if (k.action == 108) {
            EXPECT_EQ(f.a.kWallWidth, 0.25f);
        }
    }
    // A cancelled width: no wall input.
    AidsControl f;
    // Esc must leave lineon and WallKind at 0, so that later points do not go into a wall that was
    // given no width.
    f.box.Esc();
    f.StepWith({108});
    EXPECT_EQ(f.sxd.lineon, 0);
    EXPECT_EQ(f.a.WallKind, 0);
    EXPECT_EQ(f.a.delcmnd, 1);
}
