#pragma once
// STAND-IN: the settings of shadowed text, kept to the globals and the setter
// that the graphics layer's shadow hands its values to. The common code's
// text drawing replaces this file with its own.

// Alpha at which shadowed text is drawn.
extern float ccTextAlpha;
// Opacity and x, y offset of the text drop shadow.
extern float ccShadowTextAlpha;
extern float ccShadowTextDepthX;
extern float ccShadowTextDepthY;

int ccShadowTextSet(float depthX, float depthY, float alpha);
