// GLMAIN::DrawTriangle draws one scene face in immediate mode.
#include <GL/gl.h>

#include "engine/glmain.h"
#include "scene/scene.h"

// For each corner a, b, c in turn: the vertex normal, the corner's own (u, v),
// then the vertex position of the current frame.
void GLMAIN::DrawTriangle(FACE* face) {
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 3; ++k) {
        const VERTEX* vertex = face->corner[k];
        glNormal3f(vertex->normal.x, vertex->normal.y, vertex->normal.z);
        glTexCoord2f(face->mapping[k][0], face->mapping[k][1]);
        glVertex3f(vertex->position.x, vertex->position.y, vertex->position.z);
    }
    glEnd();
}
