// GLMAIN::DrawTriangle sends, for each corner in order, the vertex normal, the
// corner's own mapping pair and the vertex position. GL feedback mode shows what
// reached GL: positions, texture coordinates, and colours lit from the normals.
#include <GL/gl.h>
#include <cstring>
#include <gtest/gtest.h>

#include "scene/scene.h"
#include "tests/support/headless_engine.h"

namespace {

// A directional light along +z, white diffuse, no ambient: a vertex's lit
// colour is the z of its normal.
void LightFromTheViewer() {
    const GLfloat direction[] = {0, 0, 1, 0};
    const GLfloat white[] = {1, 1, 1, 1};
    const GLfloat black[] = {0, 0, 0, 1};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_SPECULAR, black);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
}

TEST(DrawTriangle, SendsNormalMappingAndPositionOfEachCornerInOrder) {
    GLMAIN* engine = HeadlessEngine();
    VERTEX vertices[3] = {};
    vertices[0].position = {-0.5f, -0.5f, 0};
    vertices[1].position = {0.5f, -0.5f, 0};
    vertices[2].position = {0, 0.5f, 0};
    vertices[0].normal = {0, 0, 1};
    vertices[1].normal = {0, 1, 0};
    vertices[2].normal = {0, 0.6f, 0.8f};
    vertices[0].basePosition = {9, 9, 9};  // only the current position is drawn
    FACE face = {};
    // Corners in the order c, a, b of the vertex array: the face decides the order.
    face.corner[0] = &vertices[2];
    face.corner[1] = &vertices[0];
    face.corner[2] = &vertices[1];
    const float mapping[3][2] = {{0.25f, 0.5f}, {0.75f, 0.125f}, {1.0f, 0.0f}};
    memcpy(face.mapping, mapping, sizeof mapping);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    LightFromTheViewer();
    GLfloat feedback[64];
    glFeedbackBuffer(64, GL_3D_COLOR_TEXTURE, feedback);
    glRenderMode(GL_FEEDBACK);
    engine->DrawTriangle(&face);
    GLint values = glRenderMode(GL_RENDER);
    glDisable(GL_LIGHTING);

    // Polygon token, vertex count, then per vertex x, y, z, r, g, b, a, s, t, r, q.
    ASSERT_EQ(values, 2 + 3 * 11);
    EXPECT_EQ(feedback[0], (GLfloat)GL_POLYGON_TOKEN);
    EXPECT_EQ(feedback[1], 3);
    const float width = (float)engine->m_Width, height = (float)engine->m_Height;
    const float litZ[3] = {0.8f, 1.0f, 0.0f};  // normals of vertices 2, 0, 1
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const GLfloat* v = feedback + 2 + 11 * k;
        const VECTOR& p = face.corner[k]->position;
        EXPECT_NEAR(v[0], (p.x + 1) * 0.5f * width, 0.01f);
        EXPECT_NEAR(v[1], (p.y + 1) * 0.5f * height, 0.01f);
        EXPECT_NEAR(v[3], litZ[k], 0.01f);
        EXPECT_NEAR(v[7], mapping[k][0], 1e-5f);
        EXPECT_NEAR(v[8], mapping[k][1], 1e-5f);
    }
}

}  // namespace
