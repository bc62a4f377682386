// The control's store of large byte blocks: numbered heap blocks that are
// opened with a size, filled and read back by copies at byte offsets, and
// released; and Stream, a keyed record file with a fixed index table at its
// head (the undo ring lives on it).
//
// One object per control instance (KeloParts::Xmem). Block handles are
// 32-bit numbers handed out by this object; 0 is never a handle.
#pragma once

#include "control/common/KeloParts.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cXmem {
public:
    explicit cXmem(const KeloParts& parts);
    // An open stream gets its waiting records written and its file closed.
    ~cXmem();
    cXmem(const cXmem&) = delete;
    cXmem& operator=(const cXmem&) = delete;

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }

    // answer := 2: blocks are always available.
    void GetXmem(int16_t& answer) const { answer = 2; }
    void HasXmem(int16_t& flag) const { flag = installed_; }
    void InstallXmem();
    // -1 when the handle was listed and released, else 0.
    int16_t KillXmemHandle(int32_t handle);
    // erk 2 not installed, 1 the release failed, 0 done; xhandle := 0.
    void closeXmem(int32_t& xhandle, int16_t& erk);
    void CloseAllXmem();
    // energ 0: memory to block, else block to memory. count is unsigned
    // 16-bit. iStrPos: 0 bytes as they are; 1 count two-byte characters to
    // count bytes; 2 the reverse; 3 count characters copied raw (two bytes
    // each). Returns False (nothing copied) when the handle is unknown or
    // offset plus the bytes on the block side pass the block or the bytes on
    // the memory side pass the caller's buffer; erk is not changed.
    bool moveFromToXmem(int16_t energ, int32_t xhandle, float xdoffs, float count, std::span<uint8_t> memory,
                        int16_t& erk, int16_t iStrPos);
    // erk 2 not installed, 1 no memory (xhandle 0), 0 done.
    void openXmem(int32_t Kbytes, int32_t& xhandle, int16_t& erk);
    // The same with the block's front holding those bytes (as far as they
    // fit) and the rest 0: what an open and a move to offset 0 leave, in one
    // copy instead of clearing the block first.
    void openXmem(int32_t Kbytes, std::span<const uint8_t> front, int32_t& xhandle, int16_t& erk);
    // The same taking the caller's buffer as the block: its first used bytes
    // are the front, the rest is cleared (the buffer is left empty when the
    // block opened). No copy when the buffer has room for the whole block.
    void openXmem(int32_t Kbytes, std::vector<uint8_t>&& buffer, size_t used, int32_t& xhandle, int16_t& erk);

    // A block of the size (rounded up to even) that stays out of the handle
    // list: size := its handle, -1 when no block can be had.
    void AllocXmem(int32_t& size);
    // Releases a block: handle := 0; a handle that is no block is left as
    // it is (non-zero) and nothing is released.
    void DeallocXmem(int32_t& handle);

    // Parks the bytes: an even count with the store installed goes to a
    // block of count + 1,000 bytes (where 0, handle the block's); an odd
    // count, or when no block can be had, goes to the spill file
    // push<n>.tmp of the work folder, n the spill counter after its
    // increment (where 1, handle 0). erk 0 parked, 1 the spill file could
    // not be written (nothing is parked and the counter is as it was).
    void PushArray(std::span<const uint8_t> bytes, int16_t& where, int32_t& handle, int16_t& erk);
    // Gives the parked bytes back into out (its size is the count). Where 0:
    // from the block, which is released (handle := 0). Where 1: from the
    // spill file of the counter, which is deleted, and the counter goes
    // down. erk 0 done; 1 the block is unknown, the counter is 0, the file
    // is missing (the counter still goes down) or holds fewer bytes than
    // out (out, the file and the counter are left as they were).
    void PopArray(std::span<uint8_t> out, int16_t where, int32_t& handle, int16_t& erk);
    // The bytes a parked run can give back: its block's size (the count
    // rounded up, with the slack) or the last spill file's length; 0 when
    // unknown.
    size_t ParkedBytes(int16_t where, int32_t handle);
    // The front of a parked run copied into out, the run left parked; False
    // when it is unknown or shorter.
    bool PeekArray(std::span<uint8_t> out, int16_t where, int32_t handle);
    // Blocks parked in spill files and not yet given back.
    int16_t SpillCount() const { return spillCount_; }

    // The keyed record file. apy carries the mode in and the result out:
    // 0 done, 1 key not found, 2 key exists, 3 index full, 4 nothing to
    // write, 5 record over 65,000 bytes, 6 a file routine failed. sbytes is
    // read as unsigned; memory is the caller's transfer buffer.
    void Stream(std::string_view sfil, std::span<uint8_t> memory, int16_t& sbytes, std::string_view ident,
                int16_t& apy, int16_t isStr);

    // Writes what waits in memory to the open stream's file: the records
    // appended and the table entries changed. False when a write fails.
    bool Flush();

    // The open blocks in allocation order (hi-first handle, 4 bytes each).
    const std::string& HandleList() const { return handleList_; }
    size_t BlockSize(int32_t handle) const;

private:
    static size_t BlockBytes(int32_t Kbytes); // a block's bytes, rounded up to even
    // Files the block under a new handle (erk 0). Throws std::bad_alloc.
    // listed: the handle goes into the handle list.
    void AddBlock(std::vector<uint8_t>&& block, int32_t& xhandle, int16_t& erk, bool listed = true);
    void Unlist(int32_t handle); // every entry of the handle leaves the list
    void StreamClose();
    bool FileRead(int64_t pos, std::span<uint8_t> out);
    bool FileWrite(int64_t pos, std::span<const uint8_t> in);
    // The file's length with the records still waiting in memory.
    bool FileLength(int64_t& length);
    // A record's bytes: appended ones wait in memory, others go to the file.
    bool PutRecord(int64_t pos, std::span<const uint8_t> in);
    bool FlushTail();
    std::string SpillPath(int32_t n) const; // empty without a work folder
    bool FlushTable();
    // The table of tableBytes bytes in memory, read from the file unless it
    // is already there at that size.
    bool LoadIndex(size_t tableBytes);
    // Marks a changed entry's 10 bytes for the file (the whole table is
    // written at once while the file is shorter than it).
    bool WriteTable(size_t entry, bool changed);
    size_t FindKey(uint32_t key) const;
    size_t LowestFree() const;
    void ForgetAll();
    uint32_t KeyAt(size_t entry) const;
    bool EntryIsFree(size_t entry) const;
    void Forget(size_t entry);
    void Remember(size_t entry);
    void SetEntry(size_t entry, const uint8_t* bytes);

    const KeloParts& parts_;
    int16_t installed_ = 0;
    std::string handleList_;
    std::map<int32_t, std::vector<uint8_t>> blocks_;
    int32_t nextHandle_ = 0;
    std::vector<uint8_t> index_;
    // The entries in use by their key bytes: the lowest entry offset with
    // the key and how many entries have it (a table read from a file may
    // name a key twice). The all-zero entries are free ones, a bit each.
    struct KeyEntries {
        size_t lowest = 0;
        size_t count = 0;
    };
    std::unordered_map<uint32_t, KeyEntries> byKey_;
    std::vector<uint64_t> free_; // bit e of word w: entry (64 w + e) is free
    size_t freeCount_ = 0;
    int64_t fileLength_ = -1;                     // -1: ask the file
    std::vector<uint8_t> tail_;                   // appended bytes not yet written
    int64_t tailStart_ = -1;                      // their position in the file
    bool indexLoaded_ = false;
    size_t dirtyFrom_ = SIZE_MAX, dirtyTo_ = 0;   // table bytes changed and not yet written
    int16_t fileNumber_ = 0;
    float capacity_ = 0;
    int16_t disabled_ = 0;
    int16_t spillCount_ = 0;
};
