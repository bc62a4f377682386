#pragma once
// A control instance with the real store and the real drawing walker, its
// clock fixed at 31 Dec 2004 18:05:09, for the XML drawing document: items
// are written by the store's own writers and the document comes from the
// whole-drawing walk of job 1.
#include "WalkerStore.h"

#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"
#include "control/xml/cAnalyze.h"
#include "platform/runtime/Runtime.h"
#include "platform/xml/Xml.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

struct XmlDrawing : ::testing::Test, WalkerStore {
    void SetUp() override
    {
        rt::SetClockForTests(QDateTime(QDate(2004, 12, 31), QTime(18, 5, 9)));
        Open(true);
    }
    void TearDown() override
    {
        Close();
        rt::SetClockForTests(QDateTime());
    }
    int32_t Index() const { return in->Parts().klIndex; }
    // The document of the whole drawing, as the control's XMLDoc gets it.
    std::shared_ptr<xml::Document> Export()
    {
        s->Analyze(1);
        return in->Prop().XMLDoc();
    }
    // The items of the main drawing (the first Drawing element).
    static std::vector<xml::Node> MainItems(const xml::Document& doc)
    {
        std::vector<xml::Node> out;
        for (const xml::Node& n : doc.DocumentElement().SelectNodes("Drawings/Drawing[1]/*"))
            out.push_back(n);
        return out;
    }
    static std::vector<std::string> AttributeNames(const xml::Node& n)
    {
        std::vector<std::string> out;
        for (const auto& a : n.Attributes())
            out.push_back(a.first);
        return out;
    }
    static std::vector<std::string> ChildNames(const xml::Node& n)
    {
        std::vector<std::string> out;
        for (const xml::Node& c : n.Children())
            out.push_back(c.Name());
        return out;
    }
    // A block file holding the records, written where the block name leads.
    void BlockFile(const std::string& name, const std::vector<std::string>& records)
    {
        const std::string header = "KLO v.2.00 " + std::string(prgSxd4::MakerSignature);
        std::string b = LibMath::IntToBin2(static_cast<int16_t>(header.size() + 2)) + header;
        for (const std::string& r : records)
            b += LibMath::IntToBin2(4) + LibMath::IntToBin2(static_cast<int16_t>(r.size())) + r;
        std::string path;
        in->Store1().GiveMeBlock(name, path);
        in->Store1().MakeBlockDirectory();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << b;
    }
    // The first record of the page taken out, the page emptied.
    std::string TakeRecord()
    {
        const size_t L = s->sxdarr[0] | (s->sxdarr[1] << 8);
        std::string r(reinterpret_cast<const char*>(s->sxdarr.data()), L);
        s->ResetSxdData();
        return r;
    }
    static LibMath::Matrix Identity()
    {
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        return m;
    }
};
