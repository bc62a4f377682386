#pragma once
// One control instance with its record store: the foundation's objects of
// TestInstance, extended memory (installed or not), the command support and
// the store's three engine parts, a work folder of its own, and stand-ins
// for the engine parts outside the store. Beeps are counted.

#include "TestInstance.h"

#include "control/cad/cXmem.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibGen.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "tests/control/NullLinks.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct LinksStandIn : NullLinks {
    std::vector<int16_t> messages;
    int redoErased = 0;
    bool recorderOn = false;
    bool continueUndo = false;
    int32_t width = 0, height = 0;
    std::string selectPiece; // what the selection walk of a page gives
    std::function<void()> walk; // the traversal
    void ShowObjects() override
    {
        if (walk)
            walk();
    }
    // A file reference "@F:name" + carriage return, as the command support splits it.
    int16_t GiveMeTextAsciiFile(const std::string& text, std::string& asciifl, int16_t&, std::string&, int16_t&,
                                int16_t&, int16_t&, int16_t&, int32_t&, int32_t& lStart) override
    {
        asciifl.clear();
        if (text.size() > 4 && text[0] == '@' && (text.substr(1, 2) == "F:" || text.substr(1, 2) == "f:")) {
            asciifl = text.substr(3, text.size() - 4);
            lStart = 0;
        }
        return 0;
    }
    void SxdLngPoint(float x, float y, int32_t& px, int32_t& py) override
    {
        px = static_cast<int32_t>(x * 2.5f);
        py = static_cast<int32_t>(-y * 2.5f);
    }
    void EraseRedoStr() override { ++redoErased; }
    bool UndoRecorderOn() override { return recorderOn; }
    void SetUndoRecorderOn(bool on) override { recorderOn = on; }
    bool ContinueUndo() override { return continueUndo; }
    void ShowMessage(int16_t n) override { messages.push_back(n); }
    void MakeSelectStr(int16_t, int16_t, int16_t, int16_t, int16_t, std::string&, std::string& work,
                       int32_t& bncnrt) override
    {
        work = selectPiece;
        bncnrt = static_cast<int32_t>(selectPiece.size());
    }
    int32_t ScaleWidth() override { return width; }
    int32_t ScaleHeight() override { return height; }
};

struct StoreInstance : TestInstance {
    QTemporaryDir workDir;
    LinksStandIn links;
    std::unique_ptr<cXmem> xmem;
    std::unique_ptr<cModKelo> kelo;
    std::unique_ptr<cModSxd1> sxd1;
    std::unique_ptr<cModSxd2> sxd2;
    std::unique_ptr<cModSxd> sxd;
    int beeps = 0;

    explicit StoreInstance(bool installXmem = false)
    {
        dim->sWorkDir(workDir.path().toStdString());
        xmem = std::make_unique<cXmem>(parts);
        if (installXmem)
            xmem->InstallXmem();
        parts.Xmem = xmem.get();
        kelo = std::make_unique<cModKelo>(parts);
        parts.ModKelo = kelo.get();
        sxd1 = std::make_unique<cModSxd1>(parts);
        parts.ModSxd1 = sxd1.get();
        sxd2 = std::make_unique<cModSxd2>(parts);
        parts.ModSxd2 = sxd2.get();
        sxd = std::make_unique<cModSxd>(parts);
        parts.ModSxd = sxd.get();
        sxd->Links(&links);
        int16_t has = 0;
        xmem->HasXmem(has);
        sxd->yesxms = has;
        LibGen::SetBeepHandler([this] { ++beeps; });
    }
    ~StoreInstance()
    {
        LibGen::SetBeepHandler(nullptr);
        sxd->CloseSxdFiles(0);
    }
    std::string Work(const std::string& name) const { return dim->sWorkDir() + name; }
    // Stores a record body of n bytes (mode 0: n + 4 bytes framed).
    bool WriteBody(size_t n, char fill = 'x')
    {
        sxd->Builder.BeginAdd();
        sxd->Builder.AddString(std::string(n, fill));
        return sxd->WriteSxdObject();
    }
};
