/*
 * Runs a small command language for AVI video devices on top of Qt's player and video widget.
 * mciSendString splits a command into words, sends "open" to Open, and looks up an existing device
 * by alias for the other verbs. Open only reads the file's header and registers the device; the
 * widget and player are made at the first Play, so a placement given earlier is stored and applied
 * then. Devices, observer and playback switch live in one state per thread, so a command sees only
 * what its own thread set up.
 */
#include "platform/media/Media.h"

#include "platform/forms/WindowHandles.h"

#include <QApplication>
#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoWidget>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <memory>
#include <vector>

namespace media {

namespace {

struct Device {
    std::string path;
    long parent = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0, y = 0, w = 0, h = 0; // placement in the parent
    bool placed = false;
    // The parent window owns the widget as a Qt child and may delete it first; QPointer then turns
    // null instead of dangling.
    QPointer<QVideoWidget> view;
    std::unique_ptr<QMediaPlayer> player;

    ~Device()
    {
        // The player goes before the view because it draws into that widget. Deleting a view that
        // has already gone is a harmless delete of null.
        if (player)
            player->stop();
        player.reset();
        delete view.data();
    }
};

struct State {
    std::map<std::string, std::unique_ptr<Device>> devices; // by lower-case alias
    std::function<void(const std::string&)> observer;
    bool playback = true;
};

State& St()
{
    thread_local State state;
    return state;
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
    // UTF-8 names can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Words separated by blanks; a word in double quotes keeps its blanks. An
// unclosed quote makes the command unusable.
bool Tokens(std::string_view command, std::vector<std::string>& out)
{
    size_t i = 0;
    while (i < command.size()) {
        if (std::isspace(static_cast<unsigned char>(command[i]))) {
            ++i;
            continue;
        }
        // A quote counts only at the start of a word, and the closing one ends the word even
        // without a blank after it: "a b"c gives the two words a b and c.
        if (command[i] == '"') {
            const size_t end = command.find('"', i + 1);
            if (end == std::string_view::npos)
                return false;
            out.emplace_back(command.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < command.size() && !std::isspace(static_cast<unsigned char>(command[end])))
            ++end;
        out.emplace_back(command.substr(i, end - i));
        i = end;
    }
    return true;
}

// Accepts only a string that is a number to its last character: "-5" passes, while "12px", "+5"
// and the empty string fail. v may already be changed on failure, as with "12px", so callers must
// check the result.
bool ToLong(std::string_view s, long& v)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The caller must have checked that four bytes exist at the position. Bytes 40 01 00 00 (hex) give
// 0x40 + 0x100 = 320.
uint32_t Le32(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

bool IdIs(std::span<const uint8_t> b, size_t at, const char (&id)[5])
{
    return std::equal(id, id + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

bool LoadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The main header lies near the start; a megabyte holds it in any file
    // a writer makes, however many streams it lists.
    const QByteArray data = f.read(1 << 20);
    bytes.assign(data.begin(), data.end());
    return true;
}

bool IsApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Does nothing until there is both a view and a stored placement, so "put" and Play can each call
// it whichever comes first.
void Place(Device& d)
{
    if (d.view && d.placed)
        d.view->setGeometry(d.x, d.y, std::max(d.w, 0), std::max(d.h, 0));
}

// Words from index 2 on are key and value pairs, so a key without a value is a missing parameter.
// The device is added only after every check has passed; a failed open leaves the table as it was.
int32_t Open(const std::vector<std::string>& t)
{
    if (t.size() < 2)
        return kMissingParameter;
    std::string type, alias;
    long parent = 0;
    for (size_t i = 2; i < t.size(); i += 2) {
        if (i + 1 >= t.size())
            return kMissingParameter;
        const std::string key = Lower(t[i]);
        long number = 0;
        if (key == "type")
            type = Lower(t[i + 1]);
        else if (key == "alias")
            alias = Lower(t[i + 1]);
        else if (key == "parent") {
            if (!ToLong(t[i + 1], parent))
                return kMissingParameter;
        } else if (key == "style") {
            // The style must be a number, but its value is not used.
            if (!ToLong(t[i + 1], number))
                return kMissingParameter;
        } else
            return kUnrecognizedCommand;
    }
    if (type != "avivideo")
        return kInvalidDeviceName;
    // Without an alias the device answers to its file name in lower case.
    if (alias.empty())
        alias = Lower(t[1]);
    auto& devices = St().devices;
    if (devices.count(alias))
        return kDuplicateAlias;
    std::vector<uint8_t> bytes;
    if (!LoadFile(t[1], bytes))
        return kFileNotFound;
    auto d = std::make_unique<Device>();
    if (!ReadAviFrameSize(bytes, d->width, d->height))
        return kInvalidFile;
    d->path = t[1];
    d->parent = parent;
    devices.emplace(alias, std::move(d));
    return kOk;
}

Device* Find(const std::string& alias)
{
    auto& devices = St().devices;
    const auto it = devices.find(Lower(alias));
    return it == devices.end() ? nullptr : it->second.get();
}

int32_t Play(Device& d)
{
    // With playback off or no widget application the command still succeeds, so callers need no
    // special case.
    if (!St().playback || !IsApplication())
        return kOk;
    QWidget* parent = forms::WindowFromHandle(d.parent);
    if (!d.view) {
        d.view = new QVideoWidget(parent);
        // Without a "put" the view takes the frame size from the file; otherwise Place sets the
        // geometry.
        if (!d.placed)
            d.view->resize(d.width, d.height);
        Place(d);
    }
    if (!d.player) {
        d.player = std::make_unique<QMediaPlayer>();
        d.player->setVideoOutput(d.view.data());
        d.player->setSource(QUrl::fromLocalFile(QString::fromStdString(d.path)));
    }
    d.view->show();
    d.player->play();
    return kOk;
}

} // namespace

bool ReadAviFrameSize(std::span<const uint8_t> bytes, int32_t& width, int32_t& height)
{
    if (bytes.size() < 12 || !IdIs(bytes, 0, "RIFF") || !IdIs(bytes, 8, "AVI "))
        return false;
    // Chunks: 4-byte id, 4-byte size (low byte first), data padded to an
    // even length. The main header sits in the "hdrl" list.
    const size_t riffEnd = std::min<size_t>(bytes.size(), 8 + static_cast<size_t>(Le32(bytes, 4)));
    size_t at = 12;
    while (at + 8 <= riffEnd) {
        const size_t size = Le32(bytes, at + 4);
        const size_t data = at + 8;
        // Comparing with the bytes left, rather than adding size to data, cannot overflow; the
        // loop condition keeps data within riffEnd.
        if (size > riffEnd - data)
            return false;
        if (IdIs(bytes, at, "LIST") && size >= 4 && IdIs(bytes, data, "hdrl")) {
            size_t in = data + 4;
            const size_t listEnd = data + size;
            while (in + 8 <= listEnd) {
                const size_t chunk = Le32(bytes, in + 4);
                if (chunk > listEnd - (in + 8))
                    return false;
                if (IdIs(bytes, in, "avih")) {
                    // Width and height occupy bytes 32 to 39 of the chunk's data, so a shorter
                    // chunk cannot hold both.
                    if (chunk < 40)
                        return false;
                    const uint32_t w = Le32(bytes, in + 8 + 32);
                    const uint32_t h = Le32(bytes, in + 8 + 36);
                    if (w == 0 || h == 0 || w > 32767 || h > 32767)
                        return false;
                    width = static_cast<int32_t>(w);
                    height = static_cast<int32_t>(h);
                    return true;
                }
                in += 8 + chunk + (chunk & 1);
            }
            return false;
        }
        // An odd size is followed by one pad byte: a chunk at 12 with size 5 has its data at 20
        // and the next chunk at 26.
        at = data + size + (size & 1);
    }
    return false;
}

int32_t mciSendString(std::string_view command, std::string* answer)
{
    if (answer)
        answer->clear();
    // Called before parsing, so the observer also receives commands that are then refused.
    if (St().observer)
        St().observer(std::string(command));
    std::vector<std::string> t;
    if (!Tokens(command, t) || t.empty())
        return kUnrecognizedCommand;
    const std::string verb = Lower(t[0]);
    if (verb == "open")
        return Open(t);
    if (t.size() < 2)
        return kMissingParameter;
    // The alias is checked before the verb: an unknown verb gives kUnrecognizedCommand only when
    // the alias is open, otherwise kInvalidDeviceName.
    Device* d = Find(t[1]);
    if (!d)
        return kInvalidDeviceName;
    if (verb == "close") {
        // Erasing destroys the device with its player and view, so d must not be used afterwards.
        St().devices.erase(Lower(t[1]));
        return kOk;
    }
    if (verb == "play")
        return Play(*d);
    if (verb == "put") {
        long v[4];
        if (t.size() != 8 || Lower(t[2]) != "window" || Lower(t[3]) != "at")
            return kUnrecognizedCommand;
        // All four numbers are checked before any is stored, so a bad one leaves the old placement
        // intact. The range test is needed where long is wider than 32 bits.
        for (int i = 0; i < 4; ++i)
            if (!ToLong(t[4 + static_cast<size_t>(i)], v[i]) || v[i] < INT32_MIN || v[i] > INT32_MAX)
                return kMissingParameter;
        d->x = static_cast<int32_t>(v[0]);
        d->y = static_cast<int32_t>(v[1]);
        d->w = static_cast<int32_t>(v[2]);
        d->h = static_cast<int32_t>(v[3]);
        d->placed = true;
        Place(*d);
        return kOk;
    }
    if (verb == "where") {
        if (t.size() != 3 || Lower(t[2]) != "destination")
            return kUnrecognizedCommand;
        // Reports the file's frame size, even after a "put" has given the view another size.
        if (answer)
            *answer = "0 0 " + std::to_string(d->width) + " " + std::to_string(d->height);
        return kOk;
    }
    return kUnrecognizedCommand;
}

void SetCommandObserver(std::function<void(const std::string&)> observer)
{
    St().observer = std::move(observer);
}

void SetPlayback(bool on)
{
    // Only Play reads this switch, so turning it off does not stop a video already running.
    St().playback = on;
}

int32_t OpenDeviceCount()
{
    return static_cast<int32_t>(St().devices.size());
}

} // namespace media
