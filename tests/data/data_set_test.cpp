// The generated data set: every file the game opens by name is there under a
// lower-case name, decodes, and has the size, frames or length it needs; the
// pak, text table, settings defaults, layout and effect file follow their
// formats; and generation gives the same bytes each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "tools/datakit/audio_io.h"
#include "tools/datakit/image_io.h"

namespace fs = std::filesystem;

namespace {

// An unset variable and one set to nothing both come back as "", since a std::string must not be
// built from a null pointer. The folder functions below rely on this and fall back to their
// built-in path in both cases.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
// The environment names the folders when the test runs elsewhere; the build
// records where the data set and the sources were when the test was built.
fs::path BuildDir() {
    const std::string env = Env("TARNWICK_BUILD_DIR");
    return env.empty() ? fs::path(TARNWICK_DATA_FOLDER) : fs::path(env);
}
fs::path SourceDir() {
    const std::string env = Env("TARNWICK_SOURCE_DIR");
    return env.empty() ? fs::path(TARNWICK_SOURCE_FOLDER) : fs::path(env);
}

// A file that cannot be opened reads as an empty string rather than raising an error, so callers
// find out through their size checks and comparisons.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The stream buffer iterators copy raw bytes; formatted reading would skip white space and
    // spoil both the binary formats and the line ends that tests count.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One line of the manifest. A width of 0 means that no size is given, and CheckPicture then skips
// the size check. Sounds need their range of seconds, because the default maximum of 0 rejects a
// sound with a length.
struct Entry {
    std::string path;  // below the build folder, or "pak:NAME", or "text:KEY"
    int width = 0, height = 0, frames = 1;
    double minSeconds = 0, maxSeconds = 0;
};

// Turns the manifest into entries, telling the words after the path apart by their form and not by
// their position. A manifest that cannot be opened gives an empty list, which the count at the
// start of the first test catches.
std::vector<Entry> Manifest() {
    std::vector<Entry> out;
    std::ifstream in(SourceDir() / "tools/manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Entry e;
        // The whole line is kept because text keys hold spaces, as "BONUS POINTS" does; splitting
        // it into words would lose the rest of the key.
        if (line.rfind("text:", 0) == 0) {
            e.path = line;
            out.push_back(e);
            continue;
        }
        std::istringstream words(line);
        words >> e.path;
        std::string w;
        while (words >> w) {
            // The forms are tried in this order: "frames=4" gives 4 frames, "64x32" gives width 64
            // and height 32, and "0.5-2" gives a length from 0.5 to 2 seconds. A word of another
            // form is ignored.
            if (w.rfind("frames=", 0) == 0) {
                e.frames = std::stoi(w.substr(7));
            } else if (w.find('x') != std::string::npos) {
                e.width = std::stoi(w.substr(0, w.find('x')));
                e.height = std::stoi(w.substr(w.find('x') + 1));
            } else if (w.find('-') != std::string::npos) {
                e.minSeconds = std::stod(w.substr(0, w.find('-')));
                e.maxSeconds = std::stod(w.substr(w.find('-') + 1));
            }
        }
        out.push_back(e);
    }
    return out;
}

// Builds a little-endian number from its highest byte down, whatever the byte order of the
// machine: the bytes 10 01 00 00 (hex) give 0x110, which is 272. Reading past the end throws from
// at() instead of returning rubbish.
std::int32_t Int32At(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s.at(at + i));
    return static_cast<std::int32_t>(v);
}

// Unpacks one zlib stream that should come to exactly the given size.
std::string Inflate(const std::string& packed, std::size_t size) {
    // The room is larger than the expected size, so that data somewhat too long still unpacks and
    // is reported with its real length: for 272 bytes the buffer holds 272 + 136 + 12 = 420. The
    // 12 leaves room even when the expected size is 0.
    std::string out(size + size / 2 + 12, '\0');
    uLongf len = static_cast<uLongf>(out.size());
    const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(packed.data()),
                              static_cast<uLong>(packed.size()));
    EXPECT_EQ(rc, Z_OK);
    EXPECT_EQ(len, size);
    // The result has the length really unpacked, not the promised one, so ReadPak can still see
    // that a table came out short.
    out.resize(len);
    return out;
}

// An unpacked item of the pak, with the kind number its table record gives.
struct PakItem {
    std::int32_t kind;
    std::string data;
};

// Reads a version 1.1 pak as the game's reader does, checking every length.
std::map<std::string, PakItem> ReadPak(const fs::path& p) {
    std::map<std::string, PakItem> items;
    const std::string f = ReadFile(p);
    EXPECT_GE(f.size(), 20u);
    // The ASSERT macros cannot be used in a function that returns a value, so the expectation
    // records the failure and this return keeps the header reads within the file.
    if (f.size() < 20) return items;
    EXPECT_EQ(f.substr(0, 4), "!PAK");
    EXPECT_EQ(Int32At(f, 4), 0x00010001);
    // The 20-byte header is the mark, the version and these three numbers; the packed table
    // follows it directly.
    const std::int32_t count = Int32At(f, 8), packedTable = Int32At(f, 12), tableSize = Int32At(f, 16);
    // A record takes 272 bytes, 16 of numbers and 256 of name, so ten items need a table of 2720
    // bytes.
    EXPECT_EQ(tableSize, count * 272);
    const std::string table = Inflate(f.substr(20, static_cast<std::size_t>(packedTable)), static_cast<std::size_t>(tableSize));
    // Items lie back to back after the table, and no offset is read for them: each starts where
    // the one before ended. The records must therefore stand in the same order as the data.
    std::size_t at = 20 + static_cast<std::size_t>(packedTable);
    // The size condition skips the items when the table unpacked short, since the record reads
    // would run past its end.
    for (std::int32_t i = 0; i < count && table.size() >= static_cast<std::size_t>(tableSize); ++i) {
        const std::size_t e = static_cast<std::size_t>(i) * 272;
        const std::int32_t size = Int32At(table, e), realSize = Int32At(table, e + 8), kind = Int32At(table, e + 12);
        std::string name = table.substr(e + 16, 256);
        // The name field is padded to its fixed width; without the cut at the first NUL the
        // padding would stay in the key and lookups by plain name would miss.
        name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
        EXPECT_LE(at + static_cast<std::size_t>(size), f.size()) << name;
        // The expectation above does not stop the loop, and substr would quietly return a
        // shortened item.
        if (at + static_cast<std::size_t>(size) > f.size()) break;
        items[name] = {kind, Inflate(f.substr(at, static_cast<std::size_t>(size)), static_cast<std::size_t>(realSize))};
        at += static_cast<std::size_t>(size);
    }
    EXPECT_EQ(at, f.size()) << "bytes after the last item";
    return items;
}

// Counts visible pixels that the game's mask colours would make disappear.
int MaskedPixels(const datakit::RgbaImage& img) {
    int n = 0;
    // Pixels are four bytes each: red, green, blue, alpha.
    for (std::size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
        const auto* p = &img.pixels[i];
        // Fully transparent pixels show nothing anyway, so their colour does not matter; a faint
        // alpha of 1 already counts as visible.
        if (p[3] == 0) continue;
        // The match is exact, for pure black and pure magenta: a near black of (1, 0, 0) passes.
        if ((p[0] == 0 && p[1] == 0 && p[2] == 0) || (p[0] == 255 && p[1] == 0 && p[2] == 255)) ++n;
    }
    return n;
}

// Frames lie side by side in one row, so an entry of 64x32 with frames=4 needs a picture of 256 by
// 32. The mask colour check applies even when no size is given.
void CheckPicture(const Entry& e, const datakit::RgbaImage& img) {
    if (e.width > 0) {
        EXPECT_EQ(img.width, e.width * e.frames) << e.path;
        EXPECT_EQ(img.height, e.height) << e.path;
    }
    EXPECT_EQ(MaskedPixels(img), 0) << e.path << " has pixels in a mask colour";
}

// Splits at LF and drops one CR before it. Blank lines are kept, a final line end adds no empty
// line, and a last line without a line end still counts: "a\r\n\r\nb" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            if (!cur.empty() && cur.back() == '\r') cur.pop_back();
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values, which a plain char above 127 can have, hence the
    // cast.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The text table as the game reads it: [TEXT] sections, key line, value lines.
std::map<std::string, std::vector<std::string>> ReadTextTable(const fs::path& p) {
    std::map<std::string, std::vector<std::string>> table;
    const auto lines = Lines(ReadFile(p));
    std::size_t i = 0;
    while (i < lines.size()) {
        EXPECT_EQ(Upper(lines[i]), "[TEXT]") << "line " << i + 1;
        // Without a header here the sections can no longer be told apart, so reading stops with
        // what was found so far.
        if (Upper(lines[i]) != "[TEXT]") break;
        ++i;
        std::vector<std::string> body;
        while (i < lines.size() && (lines[i].empty() || lines[i][0] != '[')) body.push_back(lines[i++]);
        EXPECT_FALSE(body.empty()) << "section without a key before line " << i + 1;
        // The index has already passed the header, so going on cannot loop forever.
        if (body.empty()) continue;
        // Keys are stored in upper case, so a lookup must use upper case too. Blank lines are not
        // skipped: one straight after the header would become the key.
        const std::string key = Upper(body.front());
        EXPECT_EQ(table.count(key), 0u) << "key given twice: " << key;
        table[key] = std::vector<std::string>(body.begin() + 1, body.end());
    }
    return table;
}

TEST(DataSet, EveryNamedFileExistsDecodesAndHasItsSize) {
    const auto manifest = Manifest();
    // Guards against a missing or cut manifest, with which the loop below would check little or
    // nothing and still pass.
    ASSERT_GT(manifest.size(), 300u);
    const auto pak = ReadPak(BuildDir() / "data/resources/data.pak");
    const auto text = ReadTextTable(BuildDir() / "data/text/gametext.txt");
    // The process number keeps test runs going on at the same time out of each other's folder.
    const fs::path scratch = fs::temp_directory_path() / ("tarnwick-data-test-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    for (const Entry& e : manifest) {
        if (e.path.rfind("text:", 0) == 0) {
            const auto it = text.find(Upper(e.path.substr(5)));
            ASSERT_NE(it, text.end()) << "missing text " << e.path;
            EXPECT_FALSE(it->second.empty()) << "empty text " << e.path;
            continue;
        }
        const bool inPak = e.path.rfind("pak:", 0) == 0;
        const std::string name = inPak ? e.path.substr(4) : e.path;
        std::string lower = name;
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(name, lower) << "data names are lower case";
        fs::path file = BuildDir() / name;
        if (inPak) {
            const auto it = pak.find(name);
            ASSERT_NE(it, pak.end()) << "missing pak item " << name;
            // The decoders take a path, so a pak item is written out first and then goes through
            // the same checks as a loose file.
            file = scratch / name;
            // The unnamed stream is closed at the end of this statement, so the bytes are on disk
            // before the size check and the decoders look.
            std::ofstream(file, std::ios::binary) << it->second.data;
        }
        ASSERT_TRUE(fs::is_regular_file(file)) << "missing " << e.path;
        EXPECT_GT(fs::file_size(file), 0u) << e.path;
        // Files with other extensions are only required to exist and not be empty.
        const std::string ext = file.extension().string();
        if (ext == ".png") {
            datakit::RgbaImage img;
            ASSERT_TRUE(datakit::ReadPng(file.string(), img)) << e.path;
            CheckPicture(e, img);
        } else if (ext == ".jpg") {
            datakit::RgbaImage img;
            ASSERT_TRUE(datakit::ReadJpeg(file.string(), img)) << e.path;
            CheckPicture(e, img);
        } else if (ext == ".wav" || ext == ".ogg") {
            datakit::SoundInfo info;
            ASSERT_TRUE(ext == ".wav" ? datakit::ProbeWav(file.string(), info) : datakit::ProbeOgg(file.string(), info))
                << e.path;
            EXPECT_GE(info.seconds, e.minSeconds) << e.path;
            EXPECT_LE(info.seconds, e.maxSeconds) << e.path;
            EXPECT_TRUE(info.channels == 1 || info.channels == 2) << e.path;
        }
    }
    fs::remove_all(scratch);
}

TEST(DataSet, PakHoldsTheFontBackgroundsAndParticlesWithTheirKinds) {
    const auto pak = ReadPak(BuildDir() / "data/resources/data.pak");
    // ReadPak keeps one item per name, so a name packed twice would also change this count.
    EXPECT_EQ(pak.size(), 10u);
    ASSERT_TRUE(pak.count("calibri.ttf"));
    EXPECT_EQ(pak.at("calibri.ttf").kind, 3);
    EXPECT_EQ(pak.at("calibri.ttf").data, ReadFile(TARNWICK_FONT_REGULAR));
    for (const char* n : {"gamescreen1.jpg", "gamescreen5.jpg", "titlescreen.jpg", "particle1.png", "particle2.png"}) {
        ASSERT_TRUE(pak.count(n)) << n;
        EXPECT_EQ(pak.at(n).kind, 2) << n;
    }
}

TEST(DataSet, TextTableHasNumberSlotsWhereTheGameFillsThemIn) {
    const auto text = ReadTextTable(BuildDir() / "data/text/gametext.txt");
    for (const char* key : {"BONUS POINTS", "BONUS COUNTER", "KLONDIKE LAYOUT CARD COUNT"}) {
        ASSERT_TRUE(text.count(key));
        std::string joined;
        // The value lines are joined so that the slot may stand on whichever line of the text.
        for (const auto& l : text.at(key)) joined += l;
        EXPECT_NE(joined.find("NNN"), std::string::npos) << key;
    }
}

// The game adds the name to these and closes the quote after it: each text
// opens the quote.
TEST(DataSet, MessagesThatNameAFileOpenTheQuoteTheGameCloses) {
    const auto text = ReadTextTable(BuildDir() / "data/text/gametext.txt");
    for (const char* key : {"COULD NOT READ FILE", "COULD NOT CREATE FILE", "FAILED READ DIRECTORY"}) {
        ASSERT_TRUE(text.count(key)) << key;
        std::string joined;
        for (const auto& l : text.at(key)) joined += l;
        // back() on an empty string is undefined, so the test must stop here. Blank lines at the
        // end add nothing to the joined text and do not hide the quote.
        ASSERT_FALSE(joined.empty()) << key;
        EXPECT_EQ(joined.back(), '\'') << key << ": " << joined;
    }
}

TEST(DataSet, DefaultSettingsHoldTheTwentyThreeKeysInOrder) {
    const auto lines = Lines(ReadFile(BuildDir() / "data/default.ini"));
    const std::vector<std::string> keys = {
        "VERSION NO", "FULL SCREEN", "SOUND", "MUSIC", "SPEECH", "SOUND VOLUME", "MUSIC VOLUME", "SPEECH VOLUME",
        "FADE", "PARTICLES", "PORTAL SPLASH", "PORTAL SPLASH2", "INTRO", "VSYNC", "DRIVER", "SOUND DRIVER",
        "FULL SCREEN PROCESS PRIORITY", "FULL SCREEN THREAD PRIORITY", "WINDOWED PROCESS PRIORITY",
        "WINDOWED THREAD PRIORITY", "PROFILE NAME", "REGION", "SUB-REGION"};
    // The loop uses one index for both lists, so the counts must agree first. This also rules out
    // blank lines and comments in the file.
    ASSERT_EQ(lines.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto eq = lines[i].find('=');
        ASSERT_NE(eq, std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].substr(0, eq), keys[i]);
        const std::string value = lines[i].substr(eq + 1);
        // These three may hold other text or nothing. The rest must consist of digits and minus
        // signs: "-1" passes, while "1.5" or a value with a space fails.
        if (keys[i] != "SOUND DRIVER" && keys[i] != "PROFILE NAME" && keys[i] != "VERSION NO") {
            EXPECT_TRUE(!value.empty() && value.find_first_not_of("-0123456789") == std::string::npos) << lines[i];
        }
    }
}

TEST(DataSet, KlondikeLayoutLaysSevenColumnsOverTheEmptyPlaces) {
    const std::string raw = ReadFile(BuildDir() / "layouts/klondike/klondike.layout");
    // Every line ends in CR LF.
    ASSERT_GE(raw.size(), 2u);
    EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");
    // Lines drops the CR without a word, so the line ends are checked on the raw bytes: an LF
    // without its CR makes the counts differ.
    EXPECT_EQ(std::count(raw.begin(), raw.end(), '\n'), std::count(raw.begin(), raw.end(), '\r'));
    const auto lines = Lines(raw);
    // The header and 28 cards, from columns of 1 + 2 + 3 + 4 + 5 + 6 + 7.
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_EQ(lines[0], "Tarnwick Card Layout");
    std::map<int, std::vector<int>> columns;  // screen x -> screen ys in file order
    for (std::size_t i = 1; i < lines.size(); ++i) {
        int x = 0, y = 0;
        char angle[32] = {};
        // The width of 31 leaves room for the closing NUL in the buffer of 32. The angle is read
        // as text, so its eight decimals are checked as well as its value.
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "%d,%d,%31s", &x, &y, angle), 3) << lines[i];
        EXPECT_STREQ(angle, "0.00000000");
        // The file's positions are shifted from the screen's by 25 and 125: a card at 95,80 in the
        // file lies at 120,205 on the screen.
        columns[x + 25].push_back(y + 125);
    }
    ASSERT_EQ(columns.size(), 7u);
    int n = 1;
    // The map goes through the columns by rising x, so n counts from the left: the leftmost has
    // one card and the seventh has seven.
    for (const auto& [x, ys] : columns) {
        // Columns stand a multiple of 90 from x 120, for example at 210 or 300.
        EXPECT_EQ((x - 120) % 90, 0);
        EXPECT_EQ(ys.size(), static_cast<std::size_t>(n)) << "column at x " << x;
        EXPECT_EQ(ys.front(), 205) << "the first card lies on the empty place";
        // Cards are compared in file order, so each later card must lie lower than the one before
        // it, by less than 100.
        for (std::size_t k = 1; k < ys.size(); ++k) {
            EXPECT_GT(ys[k], ys[k - 1]);
            EXPECT_LT(ys[k] - ys[k - 1], 100) << "cards of a column overlap";
        }
        ++n;
    }
}

TEST(DataSet, BonusEffectHasTenRecordsWithTheFirstEmitterOn) {
    const std::string par = ReadFile(BuildDir() / "data/resources/bonusfly.par");
    // Ten records of 136 bytes; this must hold before the fixed offsets below are read.
    ASSERT_EQ(par.size(), 1360u);
    int active = 0;
    for (int r = 0; r < 10; ++r) {
        const std::size_t base = static_cast<std::size_t>(r) * 136;
        const std::int32_t renderType = Int32At(par, base + 108), image = Int32At(par, base + 112);
        EXPECT_GE(image, 0);
        EXPECT_LE(image, 8);
        // A render type of 3 marks an emitter that is off. Its image number must still be within
        // range.
        if (renderType != 3) ++active;
        if (r == 0) {
            EXPECT_NE(renderType, 3) << "the game waits for the first emitter to finish";
            float life;
            // memcpy reads the float without relying on the alignment of the string's bytes.
            std::memcpy(&life, &par[base + 104], 4);
            EXPECT_GT(life, 0.0f);
            EXPECT_LT(life, 120.0f) << "a short effect";
        }
    }
    EXPECT_GE(active, 1);
}

// The art, sound and text generators give the same bytes when run again.
TEST(DataSet, GenerationIsDeterministic) {
    const fs::path out = fs::temp_directory_path() / ("tarnwick-regen-" + std::to_string(::getpid()));
    // Files left by an earlier run under the same process number would otherwise be compared as if
    // freshly made.
    fs::remove_all(out);
    fs::create_directories(out / "layouts/klondike");
    // The commands go through a shell, where the quotes keep a folder name with spaces in one
    // piece.
    const std::string q = "\"";
    const std::string art = q + TARNWICK_ARTGEN + q + " " + q + out.string() + q + " " + q + (out / "pak").string() + q +
                            " " + q + (out / "sheet.png").string() + q + " " + TARNWICK_FONT_REGULAR + " " +
                            TARNWICK_FONT_BOLD;
    ASSERT_EQ(std::system(art.c_str()), 0);
    const std::string sound = q + TARNWICK_SOUNDGEN + q + " effects " + q + (out / "data/sound").string() + q;
    ASSERT_EQ(std::system(sound.c_str()), 0);
    const std::string text = q + TARNWICK_TEXTGEN + q + " " + q + (out / "layouts/klondike/klondike.layout").string() +
                             q + " " + q + (out / "bonusfly.par").string() + q;
    ASSERT_EQ(std::system(text.c_str()), 0);
    int compared = 0;
    for (const auto& sub : {"data/graphics", "data/menus", "data/sound"}) {
        // The walk goes over the new files, so a file that only the new run makes is compared with
        // an empty string and fails unless it is empty too.
        for (const auto& f : fs::directory_iterator(out / sub)) {
            const fs::path built = BuildDir() / sub / f.path().filename();
            EXPECT_EQ(ReadFile(f.path()), ReadFile(built)) << built;
            ++compared;
        }
    }
    // The pak's contents are compared as the separate files it is packed from, not through the pak
    // itself.
    for (const auto& f : fs::directory_iterator(out / "pak")) {
        EXPECT_EQ(ReadFile(f.path()), ReadFile(BuildDir() / "tools/paksrc" / f.path().filename())) << f.path();
        ++compared;
    }
    EXPECT_EQ(ReadFile(out / "layouts/klondike/klondike.layout"),
              ReadFile(BuildDir() / "layouts/klondike/klondike.layout"));
    EXPECT_EQ(ReadFile(out / "bonusfly.par"), ReadFile(BuildDir() / "data/resources/bonusfly.par"));
    // Shows that the loops above had files to compare, since empty folders would pass them without
    // a single check.
    EXPECT_GT(compared, 240);
    fs::remove_all(out);
}

}  // namespace
