// scene-info: the JSON form is read by other programs, so it must be valid JSON
// whatever the names hold; the values are those of the scene, evaluated at the
// frame when one is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/scene/material_colours_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tools/scene_info/scene_info.h"

namespace {

// A strict JSON syntax check (RFC 8259), enough to tell valid from invalid.
class JSONCHECK {
public:
    explicit JSONCHECK(const std::string& text) : m_Text(text) {}
    // Succeeds only when one value, with optional whitespace around it, uses up the whole text.
    bool Valid() {
        Space();
        if (!Value()) return false;
        Space();
        return m_At == m_Text.size();
    }

private:
    // Past the end it yields '\0', which matches no expected character, so each parse step stops
    // there.
    char Peek() const { return m_At < m_Text.size() ? m_Text[m_At] : '\0'; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++m_At;
        return true;
    }
    void Space() {
        while (Peek() == ' ' || Peek() == '\n' || Peek() == '\t' || Peek() == '\r') ++m_At;
    }
    bool Word(const char* word) {
        for (; *word; ++word)
            if (!Take(*word)) return false;
        return true;
    }
    bool Digits() {
        size_t start = m_At;
        while (isdigit((unsigned char)Peek())) ++m_At;
        return m_At > start;
    }
    // A lone 0 is taken before any digits, so in 012 only the 0 is read and the leftover 12 fails
    // the caller. Both 1. and 1e fail because no digits follow.
    bool Number() {
        Take('-');
        if (!Take('0') && !Digits()) return false;
        if (Take('.') && !Digits()) return false;
        if (Take('e') || Take('E')) {
            if (!Take('+')) Take('-');
            if (!Digits()) return false;
        }
        return true;
    }
    bool String() {
        if (!Take('"')) return false;
        while (m_At < m_Text.size()) {
            unsigned char c = (unsigned char)m_Text[m_At++];
            if (c == '"') return true;
            if (c < 0x20 || c >= 0x80) return false;  // scene-info writes plain ASCII
            if (c != '\\') continue;
            char e = Peek();
            ++m_At;
            if (e == 'u') {
                for (int i = 0; i < 4; ++i)
                    if (!isxdigit((unsigned char)m_Text[m_At++])) return false;
            } else if (!strchr("\"\\/bfnrt", e) || e == '\0') {
                return false;
            }
        }
        // The text ended before a closing quote.
        return false;
    }
    template <class ITEM>
    bool List(char open, char close, ITEM item) {
        if (!Take(open)) return false;
        Space();
        if (Take(close)) return true;
        do {
            Space();
            if (!item()) return false;
            Space();
        } while (Take(','));
        return Take(close);
    }
    bool Value() {
        switch (Peek()) {
            case '{':
                return List('{', '}', [this] {
                    if (!String()) return false;
                    Space();
                    if (!Take(':')) return false;
                    Space();
                    return Value();
                });
            case '[': return List('[', ']', [this] { return Value(); });
            case '"': return String();
            case 't': return Word("true");
            case 'f': return Word("false");
            case 'n': return Word("null");
            // Anything else goes to Number, which rejects a character that cannot start a number.
            default: return Number();
        }
    }

    const std::string& m_Text;
    size_t m_At = 0;
};

TEST(SceneInfoJson, NamesBecomeValidStrings) {
    struct Case {
        const char* name;
        const char* json;
    };
    const Case cases[] = {
        {"Box01", "\"Box01\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\maps", "\"C:\\\\maps\""},
        {"tab\there\nline", "\"tab\\u0009here\\u000aline\""},
        {"caf\xe9", "\"caf\\u00e9\""},
        {"\x7f", "\"\\u007f\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        std::string json = JsonString(c.name);
        EXPECT_EQ(json, c.json);
        EXPECT_TRUE(JSONCHECK(json).Valid()) << json;
    }
}

TEST(SceneInfoJson, NumbersAreJsonNumbersOrNull) {
    EXPECT_EQ(JsonNumber(1.5f), "1.5");
    EXPECT_EQ(JsonNumber(-2), "-2");
    EXPECT_EQ(JsonNumber(0.1f), "0.100000001");  // round-trips to the same float
    // JSON has no NaN or infinity, so both become null.
    EXPECT_EQ(JsonNumber(NAN), "null");
    EXPECT_EQ(JsonNumber(INFINITY), "null");
    // Extremes and negative zero must still come out as valid JSON numbers.
    for (float value : {1e30f, -1e-30f, -0.0f, 3.4028235e38f})
        EXPECT_TRUE(JSONCHECK(JsonNumber(value)).Valid()) << JsonNumber(value);
}

struct RUN {
    // The exit code, or -1 when the program did not exit normally.
    int status;
    std::string out, err;
};

std::string ReadText(const std::string& path) {
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    // A file that cannot be opened reads as empty text.
    if (!file) return text;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    fclose(file);
    return text;
}

// Runs scene-info with the arguments (already quoted where they need it).
RUN RunSceneInfo(const std::string& arguments) {
    // Named by process: CTest runs the cases of this program side by side.
    std::string stem = testing::TempDir() + "scene_info_" + std::to_string(getpid());
    std::string out = stem + ".out", err = stem + ".err";
    // The arguments reach the shell as they are, which is why callers quote paths. Each run
    // overwrites both output files.
    std::string command = std::string(QUILLON_BIN_DIR) + "/scene-info " + arguments + " > '" + out +
                          "' 2> '" + err + "'";
    int status = system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
}

size_t Lines(const std::string& text) { return (size_t)std::count(text.begin(), text.end(), '\n'); }

// A camera moving from the file's (0, 0, 0) at frame 0 to (10, 20, 30) at frame
// 10; a mesh whose name needs escaping under a dummy.
std::string InfoScene() {
    W3DSSCENE d;
    d.materials = {{"Mapped", "WALL.JPG"}, {"Bare"}};
    d.meshes = {TriangleMesh("Odd \"name\"\\")};
    d.cameras.resize(1);
    d.cameras[0].name = "Eye";
    d.cameras[0].lens = 40;
    W3DSNODE dummy = Node(W3DS_OBJECT_NODE, "$$$DUMMY");
    dummy.instance = "Rig";
    dummy.position.keys = {W3DSVECTORKEY(0, 1, 2, 3)};
    W3DSNODE eye = Node(W3DS_CAMERA_NODE, "Eye");
    eye.position.keys = {W3DSVECTORKEY(0, 0, 0, 0), W3DSVECTORKEY(10, 10, 20, 30)};
    // The object node's parent 0 is the dummy, and the output shows the dummy by its instance
    // name, Rig.
    d.nodes = {dummy, Node(W3DS_OBJECT_NODE, "Odd \"name\"\\", 0), eye};
    d.hasSegment = true;
    // A segment ending at 10 gives frames 0 to 10, the frame count of 11 expected below.
    d.segmentEnd = 10;
    // Returns the path; callers delete the file.
    return WriteTempFile(Write3DS(d));
}

TEST(SceneInfoProgram, JsonAtAFrame) {
    std::string file = InfoScene();
    RUN run = RunSceneInfo(file + " --frame 5 --json");
    remove(file.c_str());
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(JSONCHECK(run.out).Valid()) << run.out;
    // File axes reach scene axes with y and z exchanged. The dummy's key (1, 2, 3) becomes the
    // translation 1, 3, 2, shared by its child mesh. The triangle's corner (0, 1, 0) makes the box
    // max [1, 0, 1]. The camera's halfway point (5, 10, 15) reads (5, 15, 10).
    const char* expected[] = {
        "\"frame_count\": 11",
        "{\"name\": \"Mapped\", \"texture_map\": \"WALL.JPG\", \"ambient\": null, "
        "\"diffuse\": null, \"specular\": null}",
        "{\"name\": \"Bare\", \"texture_map\": null, \"ambient\": null, \"diffuse\": null, "
        "\"specular\": null}",
        "{\"name\": \"Odd \\\"name\\\"\\\\\", \"vertices\": 3, \"faces\": 1, \"parent\": 0, "
        "\"box\": {\"min\": [0, 0, 0], \"max\": [1, 0, 1]}, "
        "\"matrix\": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 3, 2, 1]}",
        "{\"name\": \"Rig\", \"vertices\": 0, \"faces\": 0, \"parent\": -1, \"box\": null, "
        "\"matrix\": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 3, 2, 1]}",
        "\"problem\": null",
        "\"frame\": 5,",
        // Halfway along a straight two-key path, in scene axes.
        "{\"name\": \"Eye\", \"position\": [5, 15, 10], \"target\": [0, 1, 0], \"fov\": 40, "
        "\"roll\": 0}",
        "\"lights\": []",
        "{\"kind\": \"dummy\", \"element\": \"Rig\", \"parent\": -1}",
        "{\"kind\": \"object\", \"element\": \"Odd \\\"name\\\"\\\\\", \"parent\": 0}",
        "{\"kind\": \"camera\", \"element\": \"Eye\", \"parent\": -1}",
    };
    for (const char* text : expected) EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

TEST(SceneInfoProgram, WithoutAFrameNothingIsEvaluated) {
    std::string file = InfoScene();
    RUN json = RunSceneInfo(file + " --json");
    RUN text = RunSceneInfo(file);
    remove(file.c_str());
    ASSERT_EQ(json.status, 0) << json.out;
    EXPECT_TRUE(JSONCHECK(json.out).Valid()) << json.out;
    // With no frame, the matrices stay identity and the camera keeps its loaded position, even
    // though both have keys.
    EXPECT_NE(json.out.find("\"matrix\": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]"),
              std::string::npos);
    EXPECT_NE(json.out.find("\"position\": [0, 0, 0]"), std::string::npos);  // as loaded
    ASSERT_EQ(text.status, 0) << text.out;
    const char* lines[] = {
        "frame count: 11\n",
        "materials: 3\n",
        "objects: 1\n",
        "nodes: 3\n  [0] dummy \"Rig\"\n    [1] object \"Odd \"name\"\\\"\n  [2] camera \"Eye\"\n",
        "  \"Eye\" position: 2 keys, first frame 0, last frame 10",
    };
    for (const char* line : lines) EXPECT_NE(text.out.find(line), std::string::npos) << line;
    // No line reports evaluated values.
    EXPECT_EQ(text.out.find("at frame"), std::string::npos);
}

// A scene of one mesh "Box01" cut inside its vertex list.
std::string CutScene(size_t* cut) {
    W3DSSCENE d;
    d.materials = {{"Paint"}};
    d.meshes = {TriangleMesh("Box01")};
    std::vector<uint8_t> bytes = Write3DS(d);
    std::string name = std::string("Box01") + '\0';
    // The name and its NUL (6 bytes) and the mesh chunk header (6 bytes) put the vertex list 12
    // bytes after the name. Cutting 14 bytes into the list passes its own header and ends in its
    // data.
    size_t vertices = (size_t)(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) -
                               bytes.begin()) + 12;
    *cut = vertices + 14;
    bytes.resize(*cut);
    return WriteTempFile(bytes);
}

TEST(SceneInfoProgram, CommandLineCases) {
    std::string empty = WriteTempFile({});
    // A text file whose first two bytes, '#' and ' ', show as 23 20 in the not-3DS message.
    std::string text = WriteTempFile({'#', ' ', 'Q', 'u', 'i', 'l', 'l', 'o', 'n', '\n'});
    size_t cut = 0;
    std::string truncated = CutScene(&cut);
    std::string incomplete = "scene-info: " + truncated + " ends inside the vertex list of Box01 at byte " +
                             std::to_string(cut) + ": the scene is incomplete\n";
    const std::string more = " (scene-info --help lists the options)\n";
    struct Case {
        std::string arguments;
        int status;
        std::string err;  // all of standard error; empty: nothing
        const char* out;  // found in standard output
    };
    // The exit codes expected: 0 for help and version, 2 for command-line errors, 1 for a file
    // that cannot be read or is no scene, and 3 for a cut scene, which is still printed.
    const Case cases[] = {
        {"--help", 0, "", "How scenes are evaluated"},
        {"--version", 0, "", "scene-info (Quillon) "},
        {"a.3ds b.3ds", 2, "scene-info: one scene file at a time; 'b.3ds' is a second" + more, ""},
        {"a.3ds --frame", 2, "scene-info: --frame needs a frame number" + more, ""},
        {"a.3ds --frame x", 2, "scene-info: --frame wants a number, not 'x'" + more, ""},
        {"a.3ds --colour", 2, "scene-info: unknown option --colour" + more, ""},
        {"/nonexistent/a.3ds", 1, "scene-info: cannot read '/nonexistent/a.3ds': No such file or directory\n", ""},
        {"/", 1, "scene-info: cannot read '/': Is a directory\n", ""},
        {empty, 1, "scene-info: " + empty + " is 0 bytes long, too short for a 3DS file\n", ""},
        {text, 1, "scene-info: " + text + " is not a 3DS file: it starts with the bytes 23 20, not with the main chunk (4D 4D)\n", ""},
        {truncated, 3, incomplete, "materials: 2\n"},
        {truncated + " --json", 3, incomplete, "\"problem\": \"ends inside the vertex list of Box01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        RUN run = RunSceneInfo(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        // Finding an empty string always succeeds, so for these cases standard output must be
        // empty outright.
        if (!*c.out) {
            EXPECT_EQ(run.out, "");
        }
    }
    // Without arguments: the usage, on standard error.
    RUN bare = RunSceneInfo("");
    EXPECT_EQ(bare.status, 2);
    // The usage must begin at offset 0 of standard error.
    EXPECT_EQ(bare.err.find("usage: scene-info FILE.3ds"), 0u) << bare.err;
    // A cut file still prints what it holds: its material and its (empty) mesh.
    RUN json = RunSceneInfo(truncated + " --json");
    EXPECT_TRUE(JSONCHECK(json.out).Valid()) << json.out;
    EXPECT_NE(json.out.find("{\"name\": \"Paint\""), std::string::npos) << json.out;
    // The mesh read before the cut is listed with 0 vertices.
    EXPECT_NE(json.out.find("{\"name\": \"Box01\", \"vertices\": 0"), std::string::npos) << json.out;
    for (const std::string& file : {empty, text, truncated}) remove(file.c_str());
}

// Colours, boxes, keys and the light's colour, each in the unit people read.
std::string ColouredScene() {
    W3DSSCENE d;
    d.materials = {{"Red"}, {"Plain"}};
    // Every x is -0: the box must still read 0.
    d.meshes = {TriangleMesh("Box01", {{-0.0f, 0, 0}, {-0.0f, 2, 0}, {-0.0f, 0, 4}})};
    d.lights.resize(1);
    d.lights[0].name = "Lamp";
    d.lights[0].colour[0] = 1, d.lights[0].colour[1] = 0.5f, d.lights[0].colour[2] = 0;
    W3DSNODE box = Node(W3DS_OBJECT_NODE, "Box01");
    box.hasPivot = true;  // at the origin: the reader negates it into -0
    box.position.keys = {W3DSVECTORKEY(0, 1, 2, 3)};
    W3DSSPLINE eased;
    eased.tension = 0.5f;
    eased.easeTo = 1;
    // The second key is a quarter turn about the file's z axis, which the summary shows about
    // scene y. It carries tension 0.5 and ease to 1.
    box.rotation.keys = {W3DSROTKEY(0, 0, 0, 0, 1), W3DSROTKEY(10, 1.5707964f, 0, 0, 1, eased)};
    W3DSNODE lamp = Node(W3DS_OMNI_LIGHT_NODE, "Lamp");
    // Shown at a frame as (0, 255, 51): the last two fractions swap places like coordinates, and
    // 0.2 of 255 is 51.
    lamp.colour.keys = {W3DSVECTORKEY(0, 0, 0.2f, 1)};
    d.nodes = {box, lamp};
    std::vector<uint8_t> red = DiffuseBytes(255, 0, 0);
    // Ambient 0.1, 0.2 and 0.3 are expected on the 0..255 scale as 26, 51 and 77.
    std::vector<uint8_t> ambient = ColourSubChunk(0xA010, {{0x0010, 0.1f, 0.2f, 0.3f}});
    red.insert(red.end(), ambient.begin(), ambient.end());
    // Only the first material, Red, gets extra sub-chunks: the diffuse 255, 0, 0 and then the
    // ambient.
    return WriteTempFile(AddToMaterialBlocks(Write3DS(d), {red}));
}

TEST(SceneInfoProgram, TheSummaryShowsColoursBoxesKeysAndOneUnit) {
    std::string file = ColouredScene();
    RUN plain = RunSceneInfo(file + " --tracks");
    RUN evaluated = RunSceneInfo(file + " --frame 0");
    RUN json = RunSceneInfo(file + " --frame 0 --json --tracks");
    remove(file.c_str());
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Corners (0, 2, 0) and (0, 0, 4) in file axes become (0, 4, 0) and (0, 0, 2), so the box runs
    // from (0, 0, 0) to (0, 4, 2).
    const char* lines[] = {
        "  [1] \"Red\"  map: (none)  two-sided: 0  wire: 0\n"
        "      ambient (26, 51, 77)  diffuse (255, 0, 0)  specular none\n",
        "  [2] \"Plain\"  map: (none)  two-sided: 0  wire: 0\n      ambient none  diffuse none  specular none\n",
        "pivot: (0, 0, 0)\n      box: (0, 0, 0) to (0, 4, 2)  size: (0, 4, 2)\n",
        "  \"Lamp\"  omni  position: (0, 0, 0)  colour: (255, 127, 0)\n",
        "  \"Box01\" position: 1 key, first frame 0, last frame 0, flags 0x0000\n      frame 0: (1, 3, 2)\n",
        "  \"Box01\" rotation: 2 keys, first frame 0, last frame 10, flags 0x0000\n"
        "      frame 0: 0 rad (0 degrees) about (0, 1, 0)\n"
        "      frame 10: 1.5708 rad (90 degrees) about (0, 1, 0)  tension 0.5, continuity 0, bias 0, "
        "ease to 1, ease from 0\n",
        "  \"Lamp\" colour: 1 key, first frame 0, last frame 0, flags 0x0000\n      frame 0: (0, 255, 51)\n",
    };
    for (const char* line : lines) EXPECT_NE(plain.out.find(line), std::string::npos) << line << plain.out;
    // Negative zero, from the all -0 x values or the negated pivot, must print as 0 everywhere in
    // the summary.
    for (const char* negativeZero : {"-0,", "-0)", "-0 ", "-0\n"})
        EXPECT_EQ(plain.out.find(negativeZero), std::string::npos) << negativeZero << plain.out;
    // At a frame the colour track's fractions are shown on the same scale, in
    // the order the engine holds them.
    ASSERT_EQ(evaluated.status, 0) << evaluated.err;
    EXPECT_NE(evaluated.out.find("  \"Lamp\"  omni  position: (0, 0, 0)  colour: (0, 255, 51)\n"),
              std::string::npos) << evaluated.out;
    // At frame 0 the box moves by the position key (1, 2, 3), which is (1, 3, 2) in scene axes. So
    // (0, 0, 0) to (0, 4, 2) becomes (1, 3, 2) to (1, 7, 4).
    EXPECT_NE(evaluated.out.find("  bounds of every mesh: (1, 3, 2) to (1, 7, 4)\n"), std::string::npos)
        << evaluated.out;
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_TRUE(JSONCHECK(json.out).Valid()) << json.out;
    // The same values appear in JSON, with the key's angle 1.5707964f written as 1.57079637.
    const char* fields[] = {
        "\"ambient\": [26, 51, 77], \"diffuse\": [255, 0, 0], \"specular\": null}",
        "\"colour\": [0, 255, 51]",
        "{\"kind\": \"light\", \"element\": \"Lamp\", \"parent\": -1}",
        "{\"frame\": 10, \"value\": {\"angle\": 1.57079637, \"axis\": [0, 1, 0]}, \"tension\": 0.5, "
        "\"continuity\": 0, \"bias\": 0, \"ease_to\": 1, \"ease_from\": 0}",
    };
    for (const char* field : fields) EXPECT_NE(json.out.find(field), std::string::npos) << field;
}

// ---- real files ---------------------------------------------------------------------

TEST(SceneInfoProgram, RealFilesReadWholeAndTheirHalvesAreReportedCut) {
    std::string folder = std::string(QUILLON_FIXTURES) + "/3ds-real";
    std::vector<std::string> files;
    // Every .3ds file below the folder, in any letter case, in sorted order. A missing folder
    // gives an empty list, and the test is skipped.
    FILE* list = popen(("find '" + folder + "' -iname '*.3ds' 2>/dev/null | sort").c_str(), "r");
    char line[4096];
    while (list && fgets(line, sizeof line, list)) files.push_back(std::string(line, strcspn(line, "\n")));
    if (list) pclose(list);
    if (files.empty()) GTEST_SKIP() << "no real 3DS fixtures in " << folder;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        RUN whole = RunSceneInfo("'" + file + "' --json --tracks");
        EXPECT_EQ(whole.status, 0) << whole.err;
        EXPECT_EQ(whole.err, "");
        EXPECT_TRUE(JSONCHECK(whole.out).Valid());
        std::string bytes = ReadText(file);
        // The first half of the file, cut at bytes.size() / 2, which is the offset the message
        // must name.
        std::string half = WriteTempFile(std::vector<uint8_t>(bytes.begin(), bytes.begin() + (long)bytes.size() / 2));
        RUN cut = RunSceneInfo("'" + half + "'");
        remove(half.c_str());
        EXPECT_EQ(cut.status, 3) << cut.err;
        EXPECT_NE(cut.err.find(" at byte " + std::to_string(bytes.size() / 2) + ": the scene is incomplete\n"),
                  std::string::npos) << cut.err;
        // The cut is told in exactly one line of standard error, while the summary still goes to
        // standard output.
        EXPECT_EQ(Lines(cut.err), 1u);
        EXPECT_NE(cut.out.find("materials: "), std::string::npos);
    }
}

}  // namespace
