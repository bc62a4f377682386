// The RTF reader on damaged and hostile input: it either reads a document
// or refuses with rt::Error, and what it reads the writer writes and the
// reader reads again. Bytes 0x80 to 0x9F of the input stand for whole RTF
// tokens, so that the generated inputs reach groups, tables, pictures,
// fonts and \u fallbacks rather than stopping at the "{\rtf" check.
#include "platform/rtf/Rtf.h"
#include "platform/runtime/Runtime.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>

namespace {

const char* const Tokens[] = {
    "{\\rtf1\\ansi\\ansicpg1253\\deff0", "{\\fonttbl{\\f0\\fnil\\fcharset161 Arial;}{\\f1\\fcharset0 T;}}",
    "{\\colortbl ;\\red255\\green0\\blue0;}", "\\f1 ", "\\u-1279?", "\\u945 ", "\\uc2 ", "\\'e1",
    "{\\pict\\pngblip\\picwgoal1440\\pichgoal720 ", "{\\pict\\wmetafile8 ", "\\bin4 ", "\\bin99999 ",
    "\\trowd\\cellx2000\\cellx4000", "\\intbl ", "\\cell ", "\\row ", "\\par ", "\\pard ", "{\\*\\xyz ",
    "{\\field{\\*\\fldinst x}{\\fldrslt ", "\\tab ", "\\line ", "\\page ", "\\b\\i\\ul\\cf1\\highlight1 ",
    "\\clbrdrl\\brdrs\\brdrw10 ", "\\box\\brdrdb ", "\\tqc\\tx1000 ", "{\\*\\shppict{\\pict\\emfblip ",
    "\\plain ", "{\\stylesheet ", "}", "{",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray in = "{\\rtf1 ";
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        if (b >= 0x80 && b < 0x80 + sizeof Tokens / sizeof *Tokens) in += Tokens[b - 0x80];
        else in += char(b);
    }
    // Half the inputs go in as they are, so that the start check is fuzzed too.
    if (size > 0 && (data[0] & 1)) in = in.mid(7);
    rtf::Document d;
    try {
        d = rtf::ReadRtf(in);
    } catch (const rt::Error&) {
        return 0;                         // a refusal is a correct answer
    }
    const QByteArray out = rtf::WriteRtf(d);
    for (char c : out) {
        if (uint8_t(c) >= 128) {
            std::fprintf(stderr, "writer put a byte above 127\n");
            std::abort();
        }
    }
    try {
        const rtf::Document again = rtf::ReadRtf(out);
        if (rtf::PlainText(again) != rtf::PlainText(d)) {
            std::fprintf(stderr, "text changed on the way through RTF\n");
            std::abort();
        }
    } catch (const rt::Error& e) {
        std::fprintf(stderr, "written RTF refused: %s\n", e.what());
        std::abort();
    }
    return 0;
}
