// UpdateScene: brings a prepared scene to one frame of its animation and lists
// its mesh objects for drawing.
#pragma once

struct SCENE3DS;
class RENDERLIST;

// Evaluates every node's tracks at the frame (in the file's frame units, handed
// unchanged to every track), morphs vertices, composes the hierarchy in node
// table order, and inserts the scene's mesh objects into the list in object
// order. Keeps no state between calls: any frame can be evaluated in any order.
void UpdateScene(SCENE3DS* scene, float frame, RENDERLIST* list);
