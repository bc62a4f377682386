// The block walk's entries on the engine: ShowBlocks hands a chunk and the
// engine's block fields to the block walk and takes its results back;
// GetBlocksTransform prepares the accumulated transform of an insert;
// GetShowBlockNear gives the walk values the block walk copies;
// ShowSxdRecord draws one framed record through the block walk.
#include "control/store/cModSxd.h"

#include "control/common/LibMemory.h"
#include "control/common/cKeloDim.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/view/BlockWalk.h"

void cModSxd::ShowBlocks(std::vector<int16_t>& bdwb, uint16_t tbytes, int16_t& cclrb, int16_t BlockRf, uint16_t apb1,
                         uint16_t ap1endb, const std::vector<std::string>& sProperties, int16_t OnlyLines,
                         float BlockVer, int16_t fBeginFile, const std::string& sKey)
{
    cModSxd2& s2 = NeedPart(parts_.ModSxd2);
    BlockNearArgs args{.bdwb = bdwb,
                       .tbytes = tbytes,
                       .cclrb = cclrb,
                       .mBLKT2 = BLKT2,
                       .BLKdim3 = BLKdim3,
                       .BLKtrans = BLKtrans,
                       .BLKlen = BLKlen,
                       .NewBlRange = NewBlRange,
                       .RestBlock = RestBlock,
                       .ParentBL = ParentBL,
                       .Tmat2d = Tmat2d,
                       .btrns = btrns,
                       .sObjStr = Builder,
                       .asisobj = asisobj,
                       .ShowFather = ShowFather,
                       .ExpodeFlag = ExpodeFlag,
                       .ExplodeStr = ExplodeStr,
                       .LastRec = LastRec,
                       .Rnm = Rnm,
                       .Rest = Rest,
                       .Stathm = Stathm,
                       .BlockRf = BlockRf,
                       .bap1 = apb1,
                       .bap1end = ap1endb,
                       .mselect = mselect,
                       .sProperties1 = sProperties,
                       .OnlyLines = OnlyLines,
                       .BlockVer = BlockVer,
                       .fBeginFile = fBeginFile,
                       .sKey = sKey};
    s2.ShowBlockNear(args);
    int16_t okd1 = 0;
    float hx1 = 0, hy1 = 0, hx2 = 0, hy2 = 0;
    s2.GetMinXYZ1near(dmaxx1, dminx1, dmaxy1, dminy1, dmaxz1, dminz1, intersecoff, hx1, hy1, hx2, hy2, okd1);
    if (intersecon == 1 && intersecoff == 1) {
        // The pick box's first corner goes to the intersection point.
        selx1m = hx1;
        sely1m = hy1;
    }
    if (okd1 == 1) {
        // A midpoint snap on an arc: the pick box becomes its range.
        selx1m = hx1;
        sely1m = hy1;
        selx2m = hx2;
        sely2m = hy2;
    }
}

void cModSxd::GetBlocksTransform()
{
    if (BLKT2.RowsUpper() < 3 || BLKT2.ColsUpper() < 3) {
        // No matrix yet: the identity, applied as none.
        BLKT2 = LibMath::Matrix(3, 3);
        LibMath::MatIdentity(BLKT2);
    }
    Tmat2d = LibMath::Matrix(3, 3);
    cModSxd1::GetBlocksTransformInside(3, 3, BLKT2, BLKdim3, BLKtrans, BLKlen, Tmat2d, btrns);
}

void cModSxd::GetShowBlockNear(BlockNearValues& v)
{
    v.arxcc1 = arxcc;
    v.telch1 = telch;
    v.drawtrans1 = 0;
    v.FastTextOn1 = FastTextOn;
    v.NoTextOn1 = NoTextOn;
    v.DxfOutOn1 = DxfOutOn;
    v.ExplodeOn1 = ExplodeOn[0];
    v.OnlyBlock1 = fTextCmd113;
    v.OnlyPointOn1 = OnlyPointOn;
    v.OnlyCircleOn1 = NeedPart(parts_.ModSxd2).OnlyCircleOn;
    v.StartPos1 = StartPos;
    v.dmaxx = dmaxx1;
    v.dminx = dminx1;
    v.dmaxy = dmaxy1;
    v.dminy = dminy1;
    v.dmaxz = dmaxz1;
    v.dminz = dminz1;
    v.selecton1 = selecton;
    v.intersecon1 = intersecon;
    v.endpoint1 = endpointon;
    v.inwinsel1 = inwinsel;
    v.intersecoff1 = intersecoff;
    v.where1 = where;
}

void cModSxd1::ShowSxdRecord(const std::string& objct, int16_t colour, int16_t fNoProp,
                             const std::vector<std::string>& sProperties)
{
    if (objct.size() < 3 || objct.size() > 65533)
        return; // no whole frame, or one no chunk position can reach
    cModSxd& s = NeedPart(parts_.ModSxd);
    const cKeloDim& dim = NeedPart(parts_.KeloDim);
    std::vector<int16_t> chunk;
    const auto n = static_cast<uint16_t>(objct.size());
    chunk.assign(n / 2 + 4, 0);
    LibMemory::PutStrInIntArr(chunk, 1, static_cast<float>(n), objct);
    int16_t cclrb = colour;
    const float version = dim.Properties_On && fNoProp != -1 ? 2.0f : 1.0f;
    s.ShowBlocks(chunk, n, cclrb, 2, 1, n, sProperties, 0, version, 0, std::string());
}
