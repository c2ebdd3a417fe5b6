// One frame in either look. The engine look is the demo's own drawing
// (UpdateScene, then DrawScene). The shaded look evaluates the same scene,
// places the objects as modelled, and draws every face with colours lit by a
// headlight: a light at the eye, so whatever faces the viewer is bright and
// the shape reads from its shading. The lighting is worked out here per corner
// from the reader's vertex normals (GL lighting is not used), taking either
// side of a face as its front, so faces seen from behind and mirrored objects
// are lit alike.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/sysmain.h"
#include "render/draw_scene.h"
#include "render/render_list.h"
#include "render/update_scene.h"
#include "tools/view/view.h"

void ShadeCorner(const SHADE& shade, float facing, float out[3]) {
    float diffuse = 0.22f + 0.78f * facing;
    float highlight = 0.35f * std::pow(facing, 24.0f);
    const float base[3] = {shade.base.r, shade.base.g, shade.base.b};
    const float shine[3] = {shade.specular.r, shade.specular.g, shade.specular.b};
    for (int i = 0; i < 3; ++i) out[i] = std::fmin(1.0f, base[i] * diffuse + shine[i] * highlight);
}

SHADE MaterialShade(const SCENE3DS* scene, const MATERIAL* material,
                    const std::vector<MATERIALCOLOURS>& colours) {
    SHADE shade;
    shade.base = {0.78f, 0.78f, 0.78f};  // a material without colours: light grey
    shade.specular = {0.5f, 0.5f, 0.5f};
    if (material && material->texture > 0) {  // the picture carries the colour
        shade.base = {1, 1, 1};
        shade.specular = {0, 0, 0};
        return shade;
    }
    size_t index = material ? (size_t)(material - scene->materials) : 0;
    if (index == 0 || index - 1 >= colours.size()) return shade;
    const MATERIALCOLOURS& c = colours[index - 1];
    if (c.hasDiffuse) shade.base = c.diffuse;
    shade.specular = c.hasSpecular ? c.specular : COLOUR{0, 0, 0};
    return shade;
}

namespace {
const float kShadedBackground[3] = {0.16f, 0.17f, 0.20f};

// Corner arrays of one batch, grown as needed and kept between frames.
struct CORNERS {
    std::vector<float> positions, mapping, colours;
    void Clear() {
        positions.clear();
        mapping.clear();
        colours.clear();
    }
};

VECTOR Transform(const MATRIX& m, const VECTOR& p) {
    return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
            m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
            m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14]};
}

// Normals go through the inverse transpose of the matrix's 3 x 3 part; its
// cofactor matrix is that up to a factor, and the length is divided out anyway.
struct NORMALMAP {
    float n[9];  // rows
    explicit NORMALMAP(const MATRIX& m) {
        auto a = [&](int r, int c) { return m.m[4 * c + r]; };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
                n[3 * r + c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
            }
    }
    VECTOR Apply(const VECTOR& v) const {
        return {n[0] * v.x + n[1] * v.y + n[2] * v.z, n[3] * v.x + n[4] * v.y + n[5] * v.z,
                n[6] * v.x + n[7] * v.y + n[8] * v.z};
    }
};

// |cos| between the normal and the way from the corner to the eye (at the
// origin of eye space); a vertex without a normal counts as facing the eye.
float Facing(const VECTOR& normal, const VECTOR& eyePosition) {
    float n = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    float p = std::sqrt(eyePosition.x * eyePosition.x + eyePosition.y * eyePosition.y +
                        eyePosition.z * eyePosition.z);
    if (!(n > 1e-12f) || !(p > 1e-12f)) return 1;
    float dot = normal.x * eyePosition.x + normal.y * eyePosition.y + normal.z * eyePosition.z;
    return std::fmin(1.0f, std::fabs(dot) / (n * p));
}

int32_t TextureOf(const FACE& face) { return face.material ? face.material->texture : 0; }

void AppendFace(const FACE& face, const MATRIX& eyeFromObject, const NORMALMAP& normals,
                const SHADE& shade, CORNERS* corners) {
    for (int k = 0; k < 3; ++k) {
        const VERTEX& vertex = *face.corner[k];
        VECTOR p = vertex.position;
        float colour[3];
        ShadeCorner(shade, Facing(normals.Apply(vertex.normal), Transform(eyeFromObject, p)), colour);
        corners->positions.insert(corners->positions.end(), {p.x, p.y, p.z});
        corners->mapping.insert(corners->mapping.end(), {face.mapping[k][0], face.mapping[k][1]});
        corners->colours.insert(corners->colours.end(), {colour[0], colour[1], colour[2]});
    }
}

void DrawCorners(const CORNERS& corners, int32_t texture) {
    if (corners.positions.empty()) return;
    if (texture > 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glVertexPointer(3, GL_FLOAT, 0, corners.positions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, corners.mapping.data());
    glColorPointer(3, GL_FLOAT, 0, corners.colours.data());
    glDrawArrays(GL_TRIANGLES, 0, (GLsizei)(corners.positions.size() / 3));
}

// An object's faces in batches of one texture, in the order of their first faces.
void DrawShadedObject(const SCENE3DS* scene, const OBJECT& object, const MATRIX& view,
                      const std::vector<MATERIALCOLOURS>& colours, CORNERS* corners) {
    MATRIX eyeFromObject = Multiply(view, object.matrix);
    NORMALMAP normals(eyeFromObject);
    glLoadMatrixf(eyeFromObject.m);
    std::vector<int32_t> textures;
    for (uint32_t i = 0; i < object.faceCount; ++i)
        if (std::find(textures.begin(), textures.end(), TextureOf(object.faces[i])) == textures.end())
            textures.push_back(TextureOf(object.faces[i]));
    for (int32_t texture : textures) {
        corners->Clear();
        for (uint32_t i = 0; i < object.faceCount; ++i) {
            const FACE& face = object.faces[i];
            if (TextureOf(face) != texture) continue;
            AppendFace(face, eyeFromObject, normals, MaterialShade(scene, face.material, colours), corners);
        }
        DrawCorners(*corners, texture);
    }
}

// The free camera comes close to small scenes: its near distance follows its
// distance. File cameras keep the demo's.
MATRIX PlaceCamera(VIEWSTATE* state) {
    CAMERA* camera = CurrentCamera(*state);
    const DRAWSETTINGS& settings = state->scene->drawSettings;
    float nearDistance = DRAW_NEAR_DISTANCE;
    if (OnFreeCamera(*state)) nearDistance = std::fmin(DRAW_NEAR_DISTANCE, state->orbit.distance * 0.05f);
    const float eye[3] = {camera->position.x, camera->position.y, camera->position.z};
    const float target[3] = {camera->target.x, camera->target.y, camera->target.z};
    g_Engine->SetCamera(eye, target, camera->fov + settings.fovAddition, camera->roll, nearDistance,
                        DRAW_FAR_DISTANCE);
    MATRIX view;
    for (int i = 0; i < 16; ++i) view.m[i] = g_Engine->m_Camera ? g_Engine->m_Camera->view[i] : (i % 5 == 0);
    return view;
}

void DrawShaded(VIEWSTATE* state) {
    static CORNERS corners;
    SCENE3DS* scene = state->scene;
    MATRIX view = PlaceCamera(state);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, scene->drawSettings.wire ? GL_LINE : GL_FILL);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glMatrixMode(GL_MODELVIEW);
    for (uint32_t i = 0; i < scene->objectCount; ++i)
        DrawShadedObject(scene, scene->objects[i], view, state->colours, &corners);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopAttrib();
    glEnable(GL_TEXTURE_2D);  // as the engine's initial state has it
    glColor4f(1, 1, 1, 1);
}
}  // namespace

void DrawViewFrame(VIEWSTATE* state, RENDERLIST* list) {
    if (state->look == LOOK_SHADED)
        glClearColor(kShadedBackground[0], kShadedBackground[1], kShadedBackground[2], 0.5f);
    else
        glClearColor(0.0f, 0.0f, 0.0f, 0.5f);  // the engine's own
    g_Engine->Clear();
    list->Rewind();
    UpdateScene(state->scene, state->frame, list);
    if (state->look == LOOK_ENGINE) {
        DrawScene(CurrentCamera(*state), list, state->scene);
        return;
    }
    PlaceAsModelled(state->scene, state->frame);
    DrawShaded(state);
}
