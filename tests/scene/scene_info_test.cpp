// scene-info: the JSON form is read by other programs, so it must be valid JSON
// whatever the names hold; the values are those of the scene, evaluated at the
// frame when one is given.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>

#include "tests/scene/scene_fixture.h"
#include "tools/scene_info/scene_info.h"

namespace {

// A strict JSON syntax check (RFC 8259), enough to tell valid from invalid.
class JSONCHECK {
public:
    explicit JSONCHECK(const std::string& text) : m_Text(text) {}
    bool Valid() {
        Space();
        if (!Value()) return false;
        Space();
        return m_At == m_Text.size();
    }

private:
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
    EXPECT_EQ(JsonNumber(NAN), "null");
    EXPECT_EQ(JsonNumber(INFINITY), "null");
    for (float value : {1e30f, -1e-30f, -0.0f, 3.4028235e38f})
        EXPECT_TRUE(JSONCHECK(JsonNumber(value)).Valid()) << JsonNumber(value);
}

struct RUN {
    int status;
    std::string out;
};

RUN RunSceneInfo(const std::string& arguments) {
    std::string command = std::string(QUILLON_BIN_DIR) + "/scene-info " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    RUN run = {-1, ""};
    if (!pipe) return run;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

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
    d.nodes = {dummy, Node(W3DS_OBJECT_NODE, "Odd \"name\"\\", 0), eye};
    d.hasSegment = true;
    d.segmentEnd = 10;
    return WriteTempFile(Write3DS(d));
}

TEST(SceneInfoProgram, JsonAtAFrame) {
    std::string file = InfoScene();
    RUN run = RunSceneInfo(file + " --frame 5 --json");
    remove(file.c_str());
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(JSONCHECK(run.out).Valid()) << run.out;
    const char* expected[] = {
        "\"frame_count\": 11",
        "{\"name\": \"Mapped\", \"texture_map\": \"WALL.JPG\"}",
        "{\"name\": \"Bare\", \"texture_map\": null}",
        "{\"name\": \"Odd \\\"name\\\"\\\\\", \"vertices\": 3, \"faces\": 1, \"parent\": 0, "
        "\"matrix\": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 3, 2, 1]}",
        "{\"name\": \"Rig\", \"vertices\": 0, \"faces\": 0, \"parent\": -1, "
        "\"matrix\": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 3, 2, 1]}",
        // Halfway along a straight two-key path, in scene axes.
        "{\"name\": \"Eye\", \"position\": [5, 15, 10], \"target\": [0, 1, 0], \"fov\": 40, "
        "\"roll\": 0}",
        "\"lights\": []",
        "{\"kind\": 1, \"element\": \"Rig\", \"parent\": -1}",
        "{\"kind\": 1, \"element\": \"Odd \\\"name\\\"\\\\\", \"parent\": 0}",
        "{\"kind\": 2, \"element\": \"Eye\", \"parent\": -1}",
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
    EXPECT_NE(json.out.find("\"matrix\": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]"),
              std::string::npos);
    EXPECT_NE(json.out.find("\"position\": [0, 0, 0]"), std::string::npos);  // as loaded
    ASSERT_EQ(text.status, 0) << text.out;
    const char* lines[] = {
        "frame count: 11\n",
        "materials: 3\n",
        "objects: 1\n",
        "nodes: 3\n  [0] object \"Rig\"\n    [1] object \"Odd \"name\"\\\"\n  [2] camera \"Eye\"\n",
        "  \"Eye\" position: 2 keys, first frame 0, last frame 10",
    };
    for (const char* line : lines) EXPECT_NE(text.out.find(line), std::string::npos) << line;
    EXPECT_EQ(text.out.find("at frame"), std::string::npos);
}

TEST(SceneInfoProgram, BadArgumentsAndBadFiles) {
    struct Case {
        std::string arguments;
        int status;
        const char* output;
    };
    std::string empty = WriteTempFile({});
    const Case cases[] = {
        {"", 2, "usage: scene-info FILE.3ds"},
        {"a.3ds b.3ds", 2, "usage:"},
        {"a.3ds --frame", 2, "usage:"},
        {"a.3ds --frame x", 2, "usage:"},
        {"a.3ds --colour", 2, "usage:"},
        {"/nonexistent/a.3ds", 1, "scene-info: [SYSMAIN::LoadFile] Can't open file:  /nonexistent/a.3ds"},
        {empty, 1, "shorter than a chunk header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        RUN run = RunSceneInfo(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_NE(run.out.find(c.output), std::string::npos) << run.out;
    }
    remove(empty.c_str());
}

}  // namespace
