// The GL set-up shared by every flat layer drawn over the frame: menus,
// splash, text, the round's background and the camera overlays.
#pragma once

class GLState;

// Blending on with straight alpha for colour and max for alpha (so a
// translucent layer never lowers the coverage already written), alpha test
// on, depth test and face culling off.
void useOverlayState(GLState& gl);

// Projection that shows x from -aspect to aspect and y from -1 to 1 across
// the viewport; identity model-view.
void loadScreenSpace(GLState& gl, float aspect);
